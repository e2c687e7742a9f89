// A model source that includes a toolkit header itself.
#include "C_Modelo.h"
#include <QtCore/QString>
