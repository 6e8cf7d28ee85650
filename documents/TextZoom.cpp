#include "documents/TextZoom.h"

#include <array>

namespace {
// Steps a child can tell apart, from half to three times the normal size.
constexpr std::array<int, 12> Steps = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
constexpr int NormalStep = 4;
static_assert(Steps[NormalStep] == 100);
}  // namespace

TextZoom& TextZoom::Shared()
{
    static TextZoom zoom;
    return zoom;
}

int TextZoom::Percent() const
{
    return Steps[size_t(m_step)];
}

void TextZoom::In()
{
    setStep(m_step + 1);
}

void TextZoom::Out()
{
    setStep(m_step - 1);
}

void TextZoom::Reset()
{
    setStep(NormalStep);
}

void TextZoom::setStep(int step)
{
    step = qBound(0, step, int(Steps.size()) - 1);
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT Changed();
}
