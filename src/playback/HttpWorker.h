#pragma once
// The HTTP worker: threads that run the HTTP requests of control sends and
// notes, so that the thread starting a cue never waits for a web server.
// Each request is sent on its own thread as soon as it is queued, so that a
// request never waits for the reply to an earlier one: a command reaches its
// device at its Go, also when the device answers slowly or not at all. A
// server gets at most kHTTPRequestsPerServer requests at once; a request
// beyond them waits, in the order queued, for one of them to end, and one
// that cannot start within its send time-out (counted from its queueing) is
// given up, without holding any other. Each finished request hands its
// result back to the main thread, which runs the request's finishing step
// there (with the cue-list mutex held) through the deferred request
// HTTP_RESULTS.
#include <functional>
#include <string>

#include "control/http.h"

// Requests sent to one server at once, at most; and to all servers.
constexpr int kHTTPRequestsPerServer = 8;
constexpr int kHTTPRequestsAtOnce = 64;

// Queues fnIO to run for the server sServer (its address, "host:port") and
// fnOnMain to run on the main thread once fnIO is done. fnIO is given the
// milliseconds left of the request's send time-out (nSendTimeoutMs from
// now): at most that long may its connect and send take; 0 when the request
// waited it out, and fnIO then records the time-out without sending. fnIO
// holds no lock and touches no production record; what it finds it leaves
// where fnOnMain reads it. Any thread; returns at once.
void queueHTTPWork(const std::string& sServer, std::function<void(int nSendMsLeft)> fnIO,
                   std::function<void()> fnOnMain, int nSendTimeoutMs = HTTP_SEND_TIMEOUT_MS);
// Main thread, cue-list mutex held: runs the finishing steps of the
// requests done so far, in the order they were done (the HTTP_RESULTS request).
void runHTTPResults();
// Close-down: drops the requests not begun and the results not yet taken,
// without waiting for a request in flight; a later request starts anew.
void stopHTTPWorker();
// True while a request is waiting or being sent (for tests).
bool httpWorkBusy();
