// A model source that reaches the toolkit through a platform header.
#include "C_Modelo.h"
#include "Aplicacao.h"
