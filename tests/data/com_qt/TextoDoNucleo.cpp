// A model source that uses only the platform's core: it compiles.
#include "C_Modelo.h"
#include "Texto.h"
#include "Ui.h"
