#pragma once
// Everything the program registers by name before its main window loads: the server's
// procedures, the screens of every folder, the menu options' actions and the print routines.
// The program calls it once; a test that opens the program's screens calls it too.
void inregistreazaProgramul();
