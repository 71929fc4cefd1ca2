/*
 * Keeps one module-wide counter with interlocked operations; exchanging 0 for 0 reads it without
 * changing it.
 */
#include "shared/win/object_count.h"

#include <windows.h>

namespace pravel {
namespace {

LONG volatile g_objects = 0;

}  // namespace

void ObjectCreated() { InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { InterlockedDecrement(&g_objects); }
long ObjectCount() { return InterlockedCompareExchange(&g_objects, 0, 0); }

}  // namespace pravel
