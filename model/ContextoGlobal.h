#pragma once
// The program's own module record: the host services that model code (the connections among
// it) reaches without a view at hand. The view fills it when it is created, as it fills a
// plug-in's record, and a structure merge fills it again with the main view; unfilled, every
// service stays silent.
#include "S_PlugInModule.h"

// The one record of the process: node tolerance 0.01 and the units cm and kgf until a view
// fills it.
S_PlugInModule& ContextoGlobal();
