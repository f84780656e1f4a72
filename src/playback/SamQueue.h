#pragma once
// The main-thread request queue and the main thread's processing of deferred requests.
