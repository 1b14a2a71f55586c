/*
 * Reads the chart of accounts once into a list and gives the same entries to each grid column
 * asked for, so that several columns cost a single query.
 */
#include "shell/conturigrila.h"

#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "shell/amdialba.h"

#include <QList>
#include <QPair>
#include <QString>

namespace shell {

void ListaConturi(platform::controls::ListGrid &grid, std::initializer_list<int> coloane)
{
    using platform::controls::ListGridColumn;
    QList<QPair<QString, QString>> conturi;
    auto rs = aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT Cont, [Titlu Cont] FROM zConta_Plan ORDER BY Cont"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString cont = rs->Fields(0).Value().toString();
        // Account 401 titled Furnizori becomes the value 401 with the text "401 - Furnizori".
        conturi.append({cont, cont + QStringLiteral(" - ") + rs->Fields(1).Value().toString()});
    }
    rs->Close();
    for (int coloana : coloane) {
        ListGridColumn &col = grid.Columns(coloana);
        col.setHasValueList(true);
        // Drops the entries of an earlier call, so filling the same grid twice does not double
        // them.
        col.ValueList().Clear();
        col.setEditType(ListGridColumn::EditDropDown);
        for (const auto &c : conturi)
            col.ValueList().Add(c.first, c.second);
        col.setHasValueList(true);
    }
}

}  // namespace shell
