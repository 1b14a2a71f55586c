#pragma once
// How the list grid writes a cell: the column's display format applied to the value the
// recordset holds. Formats are those the list windows give their columns: dates
// ("dd-mm-yyyy"), numbers ("#,##0.00", "#,#00.00", "Standard") and numbers followed by a unit
// ("#,##0.00 Lei"). Separators are the pinned ones ("." decimal, "," thousands), whatever the
// machine's locale. A value the format does not fit (a text under a number format) is shown as
// it is rather than hidden.
#include <QString>
#include <QVariant>

namespace platform::controls {

// The display text of `value` under `format` for a field of ad* type `fieldType`. Without a
// format: numbers as the system writes them ("1234.5"), dates as the short date
// ("dd/mm/yyyy", with the time when there is one), texts as they are, null as "".
QString listGridCellText(const QVariant &value, const QString &format, int fieldType);

// True for the ad* types the grid shows as a check box (bit columns).
bool isListGridCheckType(int fieldType);
// True for the ad* types of numbers (shown right-aligned when binding makes the column).
bool isListGridNumericType(int fieldType);

}  // namespace platform::controls
