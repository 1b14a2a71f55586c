#pragma once
// Test double of the message box: records every call and answers questions from a script.
#include "platform/components/cutiemesaj.h"

#include <QList>
#include <optional>

namespace platform::components {

struct ApelMesaj {
    QString text;
    int icon = 0;
    int buttons = 0;
    QString title;
    int x = 0;
    int y = 0;
};

class FakeCutieMesaj : public CutieMesaj {
    Q_OBJECT
public:
    using CutieMesaj::CutieMesaj;

    int Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y) override;

    // The next question answers `answer`; with `whenTextContains`, only a question whose text
    // contains it takes this answer (scripted answers are used in order).
    void script(int answer, const QString &whenTextContains = {});
    // The answer to questions that no script covers; without it such a question fails the test.
    void setDefaultAnswer(int answer) { defaultAnswer_ = answer; }
    // The next call raises Eroare, as when the box cannot be shown.
    void failNext() { failNext_ = true; }

    const QList<ApelMesaj> &calls() const { return calls_; }
    ApelMesaj last() const { return calls_.isEmpty() ? ApelMesaj{} : calls_.last(); }
    void clear() { calls_.clear(); answers_.clear(); }

    // Installs a fresh double as the factory's CutieMesaj and returns it (tests own nothing:
    // the factory's creator hands out this one instance).
    static FakeCutieMesaj *installInFactory();

private:
    struct Scripted { int answer; QString match; };
    QList<ApelMesaj> calls_;
    QList<Scripted> answers_;
    std::optional<int> defaultAnswer_;
    bool failNext_ = false;
};

}  // namespace platform::components
