#pragma once
// The HTTP worker: one thread that runs the HTTP requests of control sends
// and notes in the order they were queued, so that the thread starting a cue
// never waits for a web server. Each finished request hands its result back
// to the main thread, which runs the request's finishing step there (with
// the cue-list mutex held) through the deferred request HTTP_RESULTS.
#include <functional>

// Queues fnIO to run on the worker (started on first use) and fnOnMain to
// run on the main thread once fnIO is done. fnIO holds no lock and touches
// no production record; what it finds it leaves where fnOnMain reads it.
// Any thread; returns at once.
void queueHTTPWork(std::function<void()> fnIO, std::function<void()> fnOnMain);
// Main thread, cue-list mutex held: runs the finishing steps of the
// requests done so far, in their order (the HTTP_RESULTS request).
void runHTTPResults();
// Close-down: drops the requests not begun and stops the worker without
// waiting for a request in flight; a later request starts a new one.
void stopHTTPWorker();
// True while the worker holds a request it has not finished (for tests).
bool httpWorkBusy();
