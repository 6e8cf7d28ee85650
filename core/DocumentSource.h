#pragma once
// What a print or preview run reads of its document: the font and the text (taken once), the
// caption and the page-header option (read at every page start).
#include <QString>

class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    virtual QString FontName() const = 0;
    virtual double FontSize() const = 0;
    virtual QString TakeText() = 0;
    virtual QString Caption() = 0;
    virtual bool HeaderOption() = 0;
};
