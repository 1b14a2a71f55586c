#include "platform/forms/application.h"

#include <QCalendarWidget>
#include <QFont>
#include <QItemDelegate>
#include <QLocale>
#include <QPointer>
#include <QStyleFactory>
#include <QTableView>
#include <exception>

#include "platform/forms/fereastramdi.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/stilaplicatie.h"
#include "platform/os/vbruntime.h"

namespace platform::forms {

namespace {
Application::ErrorReporter &reporter() {
    static Application::ErrorReporter r;
    return r;
}
// Qt names the days over a calendar's weeks from its locale, and Romanian's carry diacritics
// ("sâm.") that no other text of the program has. This delegate draws the day-name cells with
// the program's own names and leaves every date cell to Qt's delegate.
class ZileCalendar : public QItemDelegate {
public:
    ZileCalendar(QCalendarWidget *calendar, QAbstractItemDelegate *alQt)
        : QItemDelegate(calendar), calendar_(calendar), qt_(alQt) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        nume_ = Application::calendarDayName(*calendar_, index);
        if (nume_.isNull() || !qt_) {
            if (qt_)
                qt_->paint(painter, option, index);
            return;
        }
        QItemDelegate::paint(painter, option, index);
        nume_.clear();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return qt_ ? qt_->sizeHint(option, index) : QItemDelegate::sizeHint(option, index);
    }

protected:
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override {
        QItemDelegate::drawDisplay(painter, option, rect, nume_.isNull() ? text : nume_);
    }

private:
    QCalendarWidget *calendar_;
    QPointer<QAbstractItemDelegate> qt_;
    mutable QString nume_;
};

void numesteZilele(QCalendarWidget *calendar) {
    auto *zile = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!zile || dynamic_cast<ZileCalendar *>(zile->itemDelegate()))
        return;
    zile->setItemDelegate(new ZileCalendar(calendar, zile->itemDelegate()));
}

}  // namespace

QString Application::calendarDayName(const QCalendarWidget &calendar, const QModelIndex &index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const QLocale locale = calendar.locale();
    for (int zi = Qt::Monday; zi <= Qt::Sunday; ++zi)
        for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat})
            if (text == locale.dayName(zi, format) || text == locale.standaloneDayName(zi, format))
                return os::regional::dayAbbreviations().at(zi - 1);
    return {};
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    // Every widget and QLocale() without a locale of its own takes the default: spin boxes, date
    // boxes, item views and "%L" then write "." and "," as the rest of the program does, and read
    // what the user types the same way, on a Romanian or German machine too.
    QLocale::setDefault(os::regional::numberLocale());
    KeyboardModel::ensureInstalled();
    // The style the platform (or -style) chose, with the program's changes.
    if (QStyle *ales = QStyleFactory::create(style()->name()))
        setStyle(new StilAplicatie(ales));
}

int Application::exec() {
    if (FereastraMdi::terminationRequested())
        return 0;
    return QApplication::exec();
}

// A failure of the program itself, not one of ours (Visual Basic's "Internal error").
constexpr int EroareInterna = 51;

// The last guard: an Eroare, or any std::exception, that leaves an event handler is reported and
// the event loop goes on, instead of the exception crossing Qt and ending the program.
bool Application::notify(QObject *receiver, QEvent *event) {
    // A calendar names its months and days in Romanian whatever the machine's language; the
    // default locale above would name them in English. Polish comes once, before the first show.
    if (event->type() == QEvent::Polish)
        if (auto *calendar = qobject_cast<QCalendarWidget *>(receiver)) {
            calendar->setLocale(os::regional::calendarLocale());
            numesteZilele(calendar);
        }
    try {
        return QApplication::notify(receiver, event);
    } catch (const Eroare &error) {
        reportError(error);
        return false;
    } catch (const std::exception &error) {
        // Not one of ours, but no more a reason to end the program (a document may have just
        // been saved): said as any other failure.
        reportError(Eroare(EroareInterna, QString::fromLocal8Bit(error.what()), QStringLiteral("Program")));
        return false;
    }
}

Application::ErrorReporter Application::setErrorReporter(ErrorReporter r) {
    return std::exchange(reporter(), std::move(r));
}

void Application::reportError(const Eroare &error) {
    qWarning("Eroare neprinsa: %s (sursa: %s)", qPrintable(errorText(error)), qPrintable(error.Sursa));
    if (reporter()) {
        // The reporter shows a box (a nested event loop); a failure inside it must not recurse.
        static bool reporting = false;
        if (reporting)
            return;
        reporting = true;
        try {
            reporter()(error);
        } catch (const Eroare &inner) {
            qWarning("Eroare la raportare: %s", qPrintable(errorText(inner)));
        }
        reporting = false;
    }
}

QString errorText(const Eroare &error) {
    return error.Descriere + QStringLiteral("   --   ") + QString::number(error.Numar);
}

void Application::useFormFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

}  // namespace platform::forms
