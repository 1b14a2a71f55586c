#pragma once
// What the list windows (the master-data list, the document browser, the treasury window, the
// journal browser, the payroll window) share around their grid, so each behaves the same way:
// the colours, the filter row's labels and text boxes, showing the wait frame of the list query
// (shell/fereastraasteptare.h makes it), the buttons and lines under the grid, binding a
// completed list to the grid, and the ways out to the menu (Escape, closing the main window).
#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;
class QWidget;

namespace platform::controls {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class Line;
class ListBox;
class ListGrid;
class TextBox;
}  // namespace platform::controls
namespace platform::forms {
class Forma;
template <class T> class ControlArray;
}  // namespace platform::forms

namespace shell {

class InterogareAsincrona;

namespace CuloareLista {
inline constexpr quint32 Verde = 0x00FF00;
inline constexpr quint32 VerdeInchis = 0x008000;
inline constexpr quint32 Rosu = 0x0000FF;
inline constexpr quint32 GriFocus = 0x404040;
inline constexpr quint32 Negru = 0x000000;
}  // namespace CuloareLista

// A label of the filter row: Arial 9 bold, green on black. The caller places it.
platform::controls::Label *EtichetaFiltru(const QString &text, QWidget *host);

// A filter text box is grey while it has the focus, its text then selected whole, and black
// again after.
void ColoreazaFocusul(platform::forms::ControlArray<platform::controls::TextBox> &casete, QObject *context);
void ColoreazaFocusul(platform::controls::TextBox &caseta, QObject *context);
// A list (combo box, list box) is grey while it has the focus and black again after.
void ColoreazaFocusul(platform::forms::ControlArray<platform::controls::ComboBox> &liste, QObject *context);
void ColoreazaFocusul(platform::controls::ComboBox &lista, QObject *context);
void ColoreazaFocusul(platform::controls::ListBox &lista, QObject *context);
// A box closed (itself or its frame disabled) takes its resting colour through `negru`: a box
// that held the focus while a list was open over the window hears no LostFocus when its frame
// closes, and would keep the focus colour.
void NegruLaInchidere(QWidget *caseta, std::function<void()> negru);
// The apostrophe and the semicolon are refused in the filter boxes (KeyAscii becomes 0).
void RefuzaSeparatorii(int &KeyAscii);
void RefuzaSeparatorii(platform::forms::ControlArray<platform::controls::TextBox> &casete, QObject *context);

// The window's part of opening its list query (`pregateste` of InterogareAsincrona::Deschide):
// the cancel button tagged "rssql", the wait frame shown in front, the window's controls
// disabled by `dezactiveaza`, the focus on the cancel button; the frame is painted only when the
// answer is not there within 100 ms (a list's first block mostly is). The list's grid (`grila`,
// which `dezactiveaza` disables) keeps its old page as painted until the window enables it
// again: greyed, then emptied as the old reading stops, it would be painted twice only to be
// painted over by the new page.
std::function<void()> PregatesteAsteptarea(platform::controls::Frame *cadru, platform::controls::CommandButton *renunta,
                                           platform::controls::ListGrid *grila, std::function<void()> dezactiveaza);

// The buttons under the grid (150 below it), the exit button `iesire` at the window's right
// edge, the line over the buttons and the line over the grid across the window.
void AsazaSubGrila(platform::forms::ControlArray<platform::controls::CommandButton> &butoane, int iesire,
                   const platform::controls::ListGrid &grid, double latimeFereastra,
                   platform::controls::Line &linieButoane, platform::controls::Line &linieGrila);

// The completion of a list query, on the window's side. Nothing to show (the query failed or
// was closed, or the list is empty): the wait frame and the grid are hidden, `activeaza`
// restores the controls, the focus goes to `focusGol` for an empty list, and the answer is
// false. Otherwise the grid shows the rows (the previous list is freed on a worker thread,
// after the new one is bound), the grid keeps the source's order when `sortatDeSursa`, a list asked in
// a header click's order shows that column's mark and keeps the grid's groups, and the answer is
// true: the window then lays its columns out.
struct SortareCeruta {
    int coloana = 0;   // 0: the list's own order
    int ordine = 1;
};
bool LegaLista(InterogareAsincrona &lista, platform::controls::ListGrid &grid, platform::controls::Frame &asteptare,
               const std::function<void()> &activeaza, QWidget *focusGol, bool sortatDeSursa,
               SortareCeruta sortare = {});

// Escape while the wait frame of a list query shows (its cancel button `renunta` tagged "rssql")
// cancels the query, as the button does, and is consumed (KeyCode 0); the answer is then true.
// Any other key, or Escape at any other moment, is left alone (false).
bool EscapeAnuleazaLista(int &KeyCode, platform::controls::CommandButton *renunta);

// Escape asks "Parasiti aceasta forma ?": Yes runs `parasire`, anything else `ramane`. With a
// figure still being typed in an editable list (the focus in its cell, or on its row not yet
// written) leaving drops it, so No is then the default; `ramane` moves the focus away, which
// writes the row. F2 opens the tools window. Both keys are consumed (KeyCode 0); the answer is
// false for any other key, which is left alone.
bool TasteleFerestrei(int &KeyCode, const std::function<void()> &parasire, const std::function<void()> &ramane);

// Whether an unload comes from closing the program's frame (task manager, the main window,
// its owner): the list windows then cancel it and bring the menu back instead.
bool InchidereaPrincipalei(int UnloadMode);

// The window unloads and the menu shows again. With `ascunsaIntai` the window is hidden first
// and unloaded once the menu shows (the lists whose unload may reach back to the main window).
void InapoiLaMeniu(platform::forms::Forma &fereastra, bool ascunsaIntai = false);

}  // namespace shell
