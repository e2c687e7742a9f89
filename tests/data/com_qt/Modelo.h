#pragma once
// A header of the model that slipped a toolkit include in.
#include <string>

#include "Quelmar.h"
#  include <QtCore/QString>
