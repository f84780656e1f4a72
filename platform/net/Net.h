#pragma once
// The Linux socket layer: TCP and UDP client connections and servers on
// non-blocking IPv4 sockets, polled by the caller (nothing blocks but a
// client's connect, which has a deadline). Plain functions over integer
// handles; 0 is never a handle. Every descriptor is close-on-exec and every
// send uses MSG_NOSIGNAL, so a peer's close never raises SIGPIPE.
//
// Thread use: one thread polls the servers; sends may come from any thread
// (each handle by one sender at a time). The handle tables are guarded
// inside the layer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Protocols (the network control table's nNetworkProtocol).
constexpr int NET_TCP = 0;
constexpr int NET_UDP = 1;

// ---- Event codes of the polls.
constexpr int NET_EVENT_NONE = 0;
constexpr int NET_EVENT_CONNECTION = 1;
constexpr int NET_EVENT_DATA = 2;
constexpr int NET_EVENT_DISCONNECTION = 4;

// ---- Availability. Tried once (a test socket is made and closed); the
// answer is kept. With the environment variable JIX_NET_FAIL set to a
// non-empty value other than "0", socket() is taken to fail everywhere in
// this layer, so the "network not available" paths can be tested.
bool netInit();
bool netAvailable();  // netInit's answer (runs it when not yet run)

// ---- Client connections. host: a host name or dotted IPv4 address
// (IPv4 only). TCP: connect within timeoutMs (<= 0: 2000 ms); refused,
// unreachable and time-out all give 0. UDP: a connected datagram socket (no
// packet is sent; 0 only when the name does not resolve or the socket
// cannot be made). An ICMP refusal on a UDP client is dropped: it is never
// reported as a disconnection.
int netOpenClient(const std::string& host, int port, int protocol, int timeoutMs);

// ---- Servers. Listen on port (0: the system picks one; netServerPort tells
// which) on localAddr (dotted IPv4 or host name; "" = all local addresses).
// TCP servers set SO_REUSEADDR (a port held by a listening program still
// fails); UDP servers do not, so a busy UDP port fails too. 0 on failure.
int netCreateServer(int port, int protocol, const std::string& localAddr = "");
int netServerPort(int server);  // the bound port, 0 when not a server

// One event over all servers per call, oldest servers first:
// NET_EVENT_CONNECTION a client connected (TCP accept, or the first datagram
// from a new UDP peer); NET_EVENT_DATA data waiting on client (for UDP one
// event per datagram); NET_EVENT_DISCONNECTION client closed by its peer
// (TCP only; the client handle stays valid until netClose and receives
// nothing). NET_EVENT_NONE: nothing happened. Never waits.
struct NetServerEvent {
  int nEvent{NET_EVENT_NONE};
  int nServer{0};
  int nClient{0};
};
NetServerEvent netServerEvent();
// One round over all servers, oldest first, for a poller that must keep
// every peer served: each server gives at most nMaxPerServer events, of
// which at most nMaxAccepts are new TCP connections, and each client of a
// server at most one (the clients taken in turn from round to round), so a
// flood of connections or datagrams on one server neither starves the other
// servers nor the server's own clients. Never waits.
std::vector<NetServerEvent> netServerEvents(int nMaxPerServer, int nMaxAccepts);

// Per-connection poll of a client connection (or a server's client):
// NET_EVENT_DATA, NET_EVENT_DISCONNECTION (TCP peer closed or reset), or
// NET_EVENT_NONE. Never waits.
int netClientEvent(int connection);

// ---- Waiting for the polls, for the thread that makes them, between its
// polls. Returns once any server's poll has something to give (a
// connection, a datagram, data or a close on one of its clients), one of
// aConnections (client connections, or clients of a server) has data or was
// closed by its peer, a handle is opened or closed anywhere in this layer,
// nWakeFd (when >= 0) is readable, or nTimeoutMs ms passed (-1: no limit).
// False when it timed out. A TCP end whose close was told is not waited on.
bool netWaitForEvents(const std::vector<int>& aConnections, int nWakeFd, int nTimeoutMs);

// ---- Data. Receive up to n bytes (UDP: one datagram, cut to n); returns the
// count, 0 when nothing is waiting or the peer closed, -1 on a bad handle.
// A server's UDP client receives the datagrams of its peer only.
int netReceive(int connection, void* buf, int n);
// Sends bytes; returns how many were taken (0 when none could be), -1 when
// the connection is not open or broken (a peer that has gone).
int netSend(int connection, const void* data, int n);
// Converts UTF-8 text to Windows-1252 (one byte per character, characters
// it lacks become "?", the control characters U+0080 to U+009F their own
// bytes) and sends the bytes, no terminator; the count sent
// as netSend gives it. Nothing is sent for connection 0 or an empty text.
int netSendAnsi(int connection, const std::string& utf8Text);
// The Windows-1252 form of UTF-8 text (as netSendAnsi sends it).
std::string netToAnsi(const std::string& utf8Text);

// ---- Closing. Closing a server closes its clients; closing a server's
// client forgets that peer (a UDP peer that sends again is a new
// connection). Unknown handles are ignored.
void netClose(int handle);
void netCloseAll();
bool netIsServer(int handle);
bool netIsOpen(int handle);
// True for an open TCP client connection or a TCP server's client: a byte
// stream, whose reads need not end where its sender's messages end.
bool netIsStream(int handle);

// ---- The remote end of a connection: dotted IPv4 text ("" unknown) and
// port (0 unknown).
std::string netClientIP(int connection);
int netClientPort(int connection);

// ---- This computer's IPv4 addresses (dotted), in the interface order, up
// interfaces only, without 127.0.0.1. Empty without the network layer.
std::vector<std::string> netLocalIPv4Addresses();
// The IP configuration report built from the interface list: per adapter an
// unindented header line ("Ethernet adapter NAME:"), then indented lines,
// one per IPv4 address containing "IPv4 Address", then its subnet mask;
// adapters without an IPv4 address have no such line. Lines end with "\n".
// Empty without the network layer.
std::string netIPConfigReport();
