/*
 * Stands in for the message box in tests: logs each call that does not throw, answers plain
 * messages with OK, and takes answers to questions from the script, then from the default.
 */
#include "platform/components/fakes/fakecutiemesaj.h"

#include "platform/components/componentfactory.h"
#include "platform/os/eroare.h"

#include <QTest>

namespace platform::components {

int FakeCutieMesaj::Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y) {
    if (failNext_) {
        failNext_ = false;
        throw Eroare(err::EroareSql, QStringLiteral("Mesajul nu poate fi afisat"));
    }
    calls_.append({text, icon, buttons, title, x, y});
    if (!esteIntrebare(buttons))
        return OK;
    // The first entry that fits is used up; earlier ones that do not fit stay for later questions.
    for (int i = 0; i < answers_.size(); ++i) {
        if (answers_[i].match.isEmpty() || text.contains(answers_[i].match)) {
            return answers_.takeAt(i).answer;
        }
    }
    if (defaultAnswer_)
        return *defaultAnswer_;
    // qFail records the failure but returns, so the caller still needs an answer.
    QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
    return Nu;
}

void FakeCutieMesaj::script(int answer, const QString &whenTextContains) {
    answers_.append({answer, whenTextContains});
}

FakeCutieMesaj *FakeCutieMesaj::installInFactory() {
    auto *fake = new FakeCutieMesaj;
    ComponentFactory::instance().setCreator(QStringLiteral("CutieMesaj"), [fake] { return fake; });
    return fake;
}

}  // namespace platform::components
