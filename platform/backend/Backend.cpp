#include "platform/backend/Backend.h"
