#include "Modelo.h"
#include "QDialog"
