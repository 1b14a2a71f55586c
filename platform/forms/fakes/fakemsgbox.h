#pragma once
// Test double of MsgBox: records every call (text, style, title) and answers 1 (OK).
#include <QList>
#include <QString>

namespace platform::forms {

class FakeMsgBox {
public:
    FakeMsgBox();
    ~FakeMsgBox();
    FakeMsgBox(const FakeMsgBox &) = delete;
    FakeMsgBox &operator=(const FakeMsgBox &) = delete;

    struct Call {
        QString text;
        int style = 0;
        QString title;
    };
    const QList<Call> &calls() const { return calls_; }
    Call last() const { return calls_.isEmpty() ? Call{} : calls_.last(); }

private:
    QList<Call> calls_;
};

}  // namespace platform::forms
