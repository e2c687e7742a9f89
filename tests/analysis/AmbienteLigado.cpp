// Binds the plug-in host's operations as the program does at start-up.
#include "AmbienteLigado.h"
#include "C_Analise.h"

LIGAR_COMO_O_PROGRAMA(analise::Ligar();)
