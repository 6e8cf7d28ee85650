#pragma once
// Answers a modal window from inside its exec(): the test arms the answer, then calls what
// shows the window; the answer runs once the window is the active modal widget.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `act` on the next modal widget of type T (polling every 10 ms). Gives up after
// `timeoutMs`, closing whatever modal widget there is so the test does not hang, and then
// `*answered` (when given) stays false.
template <class T> void WhenModalShown(std::function<void(T*)> act, bool* answered = nullptr, int timeoutMs = 10000)
{
    if (answered)
        *answered = false;
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, answered, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* window = qobject_cast<T*>(modal); window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (answered)
                *answered = true;
            act(window);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start();
}
