#pragma once
// Qt's own texts (the colour, file and input dialogs, the standard buttons,
// the calendars' month and day names) in Czech, as the rest of the program
// speaks, whatever the desktop's language.
#include <string>

namespace vektrano::platform {

// Makes Czech the default locale of every widget, then loads Qt's Czech
// catalogues (qtbase) from Qt's translations folder and installs them into
// the application. False when no catalogue was found (the locale is Czech
// all the same).
bool installCzechQtTranslations();

}  // namespace vektrano::platform
