#include "strength/StrengthRecords.h"
#include "strength/CStrengthPage.h"
