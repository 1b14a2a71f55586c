#pragma once
// Registers the goods receipt note by name ("NIR", as the document browser and the saving
// editors open it) and its print component in the report registry.
namespace tradedocs {

void inregistreazaNIR();

}  // namespace tradedocs
