#pragma once
// The HTTP worker: threads that run the HTTP requests of control sends and
// notes, so that the thread starting a cue never waits for a web server.
// Requests go in lanes, one per server: a lane's requests run one after
// another in the order they were queued, and the lanes run side by side, so
// a server that does not answer holds up only its own requests. Each
// finished request hands its result back to the main thread, which runs the
// request's finishing step there (with the cue-list mutex held) through the
// deferred request HTTP_RESULTS.
#include <functional>
#include <string>

// Queues fnIO to run in the lane sLane (its server's address, say) and
// fnOnMain to run on the main thread once fnIO is done. fnIO holds no lock
// and touches no production record; what it finds it leaves where fnOnMain
// reads it. Any thread; returns at once.
void queueHTTPWork(const std::string& sLane, std::function<void()> fnIO, std::function<void()> fnOnMain);
// Main thread, cue-list mutex held: runs the finishing steps of the
// requests done so far, in their order (the HTTP_RESULTS request).
void runHTTPResults();
// Close-down: drops the requests not begun and stops the lanes without
// waiting for a request in flight; a later request starts anew.
void stopHTTPWorker();
// True while a lane holds a request it has not finished (for tests).
bool httpWorkBusy();
