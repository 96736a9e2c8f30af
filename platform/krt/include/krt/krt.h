#pragma once
// The portable runtime and its bounded string functions.

#include "krt/BoundsKit.h"
#include "krt/HostsTable.h"
#include "krt/Mutex.h"
#include "krt/Network.h"
#include "krt/Runtime.h"
