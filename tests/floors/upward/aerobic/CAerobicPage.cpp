#include "aerobic/CAerobicPage.h"
