#pragma once
// The HTTP worker: threads that run the HTTP requests of control sends and
// notes, so that the thread starting a cue never waits for a web server.
// Each request is sent on its own thread as soon as it is queued, so that a
// request never waits for the reply to an earlier one: a command reaches its
// device at its Go, also when the device answers slowly or not at all. A
// server gets at most kHTTPRequestsPerServer requests being connected and
// sent at once (the load on its accept queue); once a request is written it
// awaits its reply without holding that place, so a server that accepts and
// never answers does not hold back the next request. At most
// kHTTPRequestsAtOnce requests are out at once over all servers, being sent
// or awaiting replies (each holds a thread), so a dead server cannot make
// threads without limit. A request beyond the bounds waits, in the order
// queued, and one that cannot start within its send time-out (counted from
// its queueing) is given up, without holding any other. Each finished
// request hands its result back to the main thread, which runs the
// request's finishing step there (with the cue-list mutex held) through the
// deferred request HTTP_RESULTS.
#include <functional>
#include <string>

#include "control/http.h"

// Requests being connected and sent to one server at once, at most; and
// requests out at once (being sent or awaiting their replies), all servers.
constexpr int kHTTPRequestsPerServer = 8;
constexpr int kHTTPRequestsAtOnce = 64;

// A request's work: given the milliseconds left of its send time-out and the
// call that says it is written.
using tyHTTPIO = std::function<void(int nSendMsLeft, const std::function<void()>& fnSent)>;

// Queues fnIO to run for the server sServer (its address, "host:port") and
// fnOnMain to run on the main thread once fnIO is done. fnIO is given the
// milliseconds left of the request's send time-out (nSendTimeoutMs from
// now): at most that long may its connect and send take; 0 when the request
// waited it out, and fnIO then records the time-out without sending. fnIO
// calls fnSent (on its own thread, before it returns; more calls change
// nothing) once its request is written, which frees the server for the next
// request while this one awaits its reply. fnIO holds no lock and touches no
// production record; what it finds it leaves where fnOnMain reads it. Any
// thread; returns at once.
void queueHTTPWork(const std::string& sServer, tyHTTPIO fnIO, std::function<void()> fnOnMain,
                   int nSendTimeoutMs = HTTP_SEND_TIMEOUT_MS);
// Main thread, cue-list mutex held: runs the finishing steps of the
// requests done so far, in the order they were done (the HTTP_RESULTS request).
void runHTTPResults();
// Close-down: drops the requests not begun and the results not yet taken,
// without waiting for a request in flight; a later request starts anew.
void stopHTTPWorker();
// True while a request is waiting, being sent or awaiting its reply (for tests).
bool httpWorkBusy();
