// Binds the plug-in host's operations and the connection page as the program does at start-up.
#include "AmbienteLigado.h"
#include "C_Analise.h"
#include "C_Gfx3DLigacoes.h"

LIGAR_COMO_O_PROGRAMA(analise::Ligar(); ligacoes::Ligar();)
