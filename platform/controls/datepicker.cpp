#include "platform/controls/datepicker.h"

#include "platform/controls/monthview.h"

#include "platform/forms/forma.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/os/clock.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <utility>

namespace platform::controls {

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool isFormatLetter(QChar c) {
    return c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's';
}

// A two-digit year as the system reads it: 00-29 in this century, 30-99 in the last.
int fullYear(int year, int digits) {
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The month a text names: a number, the abbreviation or the full name (any case).
int monthOf(const QString &text) {
    bool number = false;
    const int n = text.toInt(&number);
    if (number)
        return n >= 1 && n <= 12 ? n : 0;
    const QStringList &abbreviations = os::regional::monthAbbreviations();
    const QStringList &names = os::regional::monthNames();
    for (int m = 0; m < 12; ++m) {
        if (text.compare(abbreviations[m], Qt::CaseInsensitive) == 0 ||
            text.compare(names[m], Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

}  // namespace

DatePicker::DatePicker(QWidget *parent) : QAbstractSpinBox(parent), ControlEvents<DatePicker>(this) {
    value_ = os::now();
    // What is typed is taken on Enter or when the focus leaves, never half-way.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(this, &QAbstractSpinBox::editingFinished, this, &DatePicker::takeText);
    // The text lives in the inner editor: its mouse events are the control's.
    lineEdit()->installEventFilter(this);
    showValue();
}

DatePicker::~DatePicker() = default;

void DatePicker::setValue(const QDateTime &value) {
    if (!value.isValid() || !inRange(value.date()))
        throw Eroare(err::ArgumentGresit, QStringLiteral("Data nu se incadreaza intre MinDate si MaxDate"), Name());
    if (value == value_)
        return;
    value_ = value;
    showValue();
    dataChanged_ = true;
    Q_EMIT Change();
}

void DatePicker::setMinDate(const QDate &date) {
    if (!date.isValid())
        return;
    min_ = date;
    if (max_ < min_)
        max_ = min_;
    if (value_.date() < min_)
        setValue(QDateTime(min_, value_.time()));
}

void DatePicker::setMaxDate(const QDate &date) {
    if (!date.isValid())
        return;
    max_ = date;
    if (min_ > max_)
        min_ = max_;
    if (value_.date() > max_)
        setValue(QDateTime(max_, value_.time()));
}

void DatePicker::setCustomFormat(const QString &format) {
    format_ = format;
    showValue();
}

QString DatePicker::Text() const { return lineEdit()->text(); }

QList<DatePicker::Token> DatePicker::tokens() const {
    QList<Token> list;
    for (int i = 0; i < format_.size();) {
        const QChar c = format_[i];
        if (!isFormatLetter(c)) {
            if (list.isEmpty() || !list.last().kind.isNull())
                list.append(Token{});
            list.last().literal += c;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < format_.size() && format_[i + run] == c)
            ++run;
        list.append(Token{c == u'H' ? QChar(u'h') : c, run, {}});
        i += run;
    }
    return list;
}

QString DatePicker::render(const QDateTime &value, QList<Span> *spans) const {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const Token &token : tokens()) {
        const int start = int(out.size());
        switch (token.kind.unicode()) {
        case 0:
            out += token.literal;
            continue;
        case u'd':
            out += token.count == 1 ? QString::number(d.day()) : twoDigits(d.day());
            break;
        case u'M':
            out += token.count == 1   ? QString::number(d.month())
                   : token.count == 2 ? twoDigits(d.month())
                   : token.count == 3 ? os::regional::monthAbbreviations().at(d.month() - 1)
                                      : os::regional::monthNames().at(d.month() - 1);
            break;
        case u'y':
            out += token.count <= 2 ? twoDigits(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case u'h':
            out += token.count == 1 ? QString::number(t.hour()) : twoDigits(t.hour());
            break;
        case u'm':
            out += token.count == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            break;
        case u's':
            out += token.count == 1 ? QString::number(t.second()) : twoDigits(t.second());
            break;
        default:
            break;
        }
        if (spans && (token.kind == u'd' || token.kind == u'M' || token.kind == u'y'))
            spans->append(Span{token.kind, start, int(out.size()) - start});
    }
    return out;
}

void DatePicker::showValue() {
    QList<Span> spans;
    const QString text = render(value_, &spans);
    spans_ = spans;
    if (lineEdit()->text() == text)
        return;
    // A date put in by code (a stored document loaded into the picker that has the focus) stays
    // selected as the old one was, so the next digits typed replace it.
    const bool whole = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    lineEdit()->setText(text);
    if (whole)
        lineEdit()->selectAll();
}

// The parts of the text are read in the order the format gives them: numbers and words,
// whatever stands between them, so "5/ian/3", "05-IAN-2003" and "05/01/03" are all read.
std::optional<QDate> DatePicker::parse(const QString &text) const {
    static const QRegularExpression part(QStringLiteral("[0-9]+|[A-Za-z]+"));
    QStringList parts;
    for (auto it = part.globalMatch(text); it.hasNext();)
        parts.append(it.next().captured());
    QList<Token> fields;
    for (const Token &token : tokens())
        if (!token.kind.isNull())
            fields.append(token);
    if (parts.size() != fields.size())
        return std::nullopt;
    int day = value_.date().day(), month = value_.date().month(), year = value_.date().year();
    for (int i = 0; i < fields.size(); ++i) {
        const QString &p = parts[i];
        bool number = false;
        const int n = p.toInt(&number);
        switch (fields[i].kind.unicode()) {
        case u'd':
            if (!number)
                return std::nullopt;
            day = n;
            break;
        case u'M':
            month = monthOf(p);
            if (month == 0)
                return std::nullopt;
            break;
        case u'y':
            if (!number || p.size() > 4)
                return std::nullopt;
            year = fullYear(n, int(p.size()));
            break;
        default:
            if (!number)   // the time of day is kept as it is
                return std::nullopt;
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QValidator::State DatePicker::validate(QString &input, int &pos) const {
    (void)pos;
    if (const auto date = parse(input))
        return inRange(*date) ? QValidator::Acceptable : QValidator::Intermediate;
    // Letters, digits and the format's own separators may still become a date.
    for (QChar c : input) {
        if (!c.isLetterOrNumber() && !c.isSpace() && !format_.contains(c))
            return QValidator::Invalid;
    }
    return input.size() <= 40 ? QValidator::Intermediate : QValidator::Invalid;
}

void DatePicker::fixup(QString &input) const { (void)input; }

bool DatePicker::textTaken() const {
    if (Text() == render(value_, nullptr))
        return true;
    const auto date = parse(Text());
    return date && inRange(*date);
}

void DatePicker::takeText() {
    const auto date = parse(Text());
    if (date && inRange(*date)) {
        takeDate(*date);
    } else if (!stepAside_ && Text() != render(value_, nullptr)) {
        refuseText();
        return;
    }
    showValue();
}

// A typed text that is no date, or a date outside MinDate..MaxDate: the user is told, the value
// is shown again for a new try and the focus stays here. Putting the old date back in silence
// would let the screen go on with a date the user never meant.
void DatePicker::refuseText() {
    showValue();
    const forms::Forma *form = forms::Forma::containing(this);
    forms::MsgBox(QStringLiteral("Data Invalida!!"), 16, form ? form->Caption() : QString());
    if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        lineEdit()->selectAll();
    }
}

void DatePicker::raiseKeyDown(int &KeyCode, int Shift) {
    // Enter and Tab are where a screen reads the date and moves on. A typed date is taken before
    // the screen's handler runs, so the handler checks and uses the date on the screen, not the
    // one shown before the typing; a text that is no date is refused on Enter before it.
    if (KeyCode == forms::vbKey::Return || KeyCode == forms::vbKey::Tab) {
        if (textTaken()) {
            takeText();
        } else if (KeyCode == forms::vbKey::Return) {
            KeyCode = 0;
            refuseText();
            return;
        }
    }
    ControlEvents<DatePicker>::raiseKeyDown(KeyCode, Shift);
}

void DatePicker::raiseValidate(bool &Cancel) {
    if (!textTaken()) {
        Cancel = true;
        refuseText();
        return;
    }
    ControlEvents<DatePicker>::raiseValidate(Cancel);
}

void DatePicker::focusInEvent(QFocusEvent *event) {
    QAbstractSpinBox::focusInEvent(event);
    // The spin box selects only for Tab; a screen moving on with Enter sets the focus from code,
    // and the digits typed then went after the year ("14/dec/2615"). A click places the caret,
    // and coming back from another window keeps what was being typed there. A picker given the
    // focus by code while another window stood in front (a screen loaded behind its wait
    // notice, the next order after a message) gets it only when its window comes back: it was
    // typing nowhere, so it selects like any focus set by code.
    const bool wasHeld = std::exchange(heldWhenAside_, false);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        break;
    case Qt::ActiveWindowFocusReason:
        if (!wasHeld)
            lineEdit()->selectAll();
        break;
    default:
        lineEdit()->selectAll();
        break;
    }
}

void DatePicker::focusOutEvent(QFocusEvent *event) {
    // Another window in front (a message, the calendar) is no leaving: nothing is judged.
    const bool aside = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    heldWhenAside_ = event->reason() == Qt::ActiveWindowFocusReason;
    const bool before = std::exchange(stepAside_, aside);
    QAbstractSpinBox::focusOutEvent(event);
    stepAside_ = before;
}

void DatePicker::takeDate(const QDate &date) {
    if (!inRange(date) || date == value_.date())
        return;
    value_ = QDateTime(date, value_.time());
    showValue();
    dataChanged_ = true;
    Q_EMIT Change();
}

int DatePicker::spanAt(int position) const {
    for (int i = 0; i < spans_.size(); ++i) {
        if (position >= spans_[i].start && position <= spans_[i].start + spans_[i].length)
            return i;
    }
    return std::clamp(currentSpan_, 0, int(spans_.size()) - 1);
}

void DatePicker::stepBy(int steps) {
    if (spans_.isEmpty())
        return;
    if (const auto typed = parse(Text()); typed && inRange(*typed))
        takeDate(*typed);
    currentSpan_ = spanAt(lineEdit()->cursorPosition());
    const QDate d = value_.date();
    QDate next;
    switch (spans_[currentSpan_].kind.unicode()) {
    case u'd': next = d.addDays(steps); break;
    case u'M': next = d.addMonths(steps); break;
    default: next = d.addYears(steps); break;
    }
    if (next.isValid() && inRange(next))
        takeDate(next);
    showValue();
    const Span &span = spans_[std::min(currentSpan_, int(spans_.size()) - 1)];
    lineEdit()->setSelection(span.start, span.length);
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const {
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void DatePicker::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void DatePicker::showCalendar() {
    if (!isEnabled() || isReadOnly())
        return;
    if (!calendar_) {
        calendar_ = new MonthView(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("calendar"));
        // Its keys are its own (Enter and Escape below), not the screen's.
        forms::KeyboardModel::keepKeysOwn(calendar_);
        calendar_->installEventFilter(this);
        connect(calendar_, &MonthView::clicked, this, [this](QDate date) {
            calendar_->hide();
            takeDate(date);
        });
    }
    calendar_->setDateRange(min_, max_);
    calendar_->setSelectedDate(value_.date());
    calendar_->resize(calendar_->sizeHint());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

MonthView *DatePicker::calendar() const { return calendar_.data(); }

bool DatePicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == calendar_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            calendar_->hide();
            if (key != Qt::Key_Escape)
                takeDate(calendar_->selectedDate());
            return true;
        }
    }
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            handleWidgetEvent(event);
            break;
        default:
            break;
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

}  // namespace platform::controls
