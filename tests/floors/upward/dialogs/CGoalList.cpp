#include "dialogs/CPage.h"
