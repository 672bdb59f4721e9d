#include "alpha/A.h"
