#pragma once
// The date box of the outside windows: Tab and Shift+Tab leave it for the next or previous
// field, as in every other box of those windows. A plain date box keeps Tab to step through its
// day, month and year, so a user tabbing through a form typed the next field's text into the
// year.
#include <QDateEdit>

namespace platform::components {

class CasetaData : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace platform::components
