#include "server/serve_loop.h"

#include <memory>
#include <vector>

#include "server/http_connection.h"

namespace server {

namespace {

// The longest wait between looks at the stop request and the deadlines, in milliseconds; while
// the answer worker has jobs, the longest between looks at what it made.
constexpr int kWaitMs = 250;
constexpr int kWorkingWaitMs = 5;
constexpr std::size_t kReceiveBytes = 16384;

struct Client {
  Client(platform::Socket accepted, BookServer& server, std::uint32_t now)
      : socket(std::move(accepted)), http(server, now) {}
  platform::Socket socket;
  HttpConnection http;
  bool sendingShut = false;
  bool failed = false;
};

// A connection over the bound: told so in one short answer, sent without waiting, and closed.
void TurnAway(platform::Socket connection, std::uint32_t now) {
  const HttpReply reply = TextReply(503, "Too many connections", true, true, now);
  std::string bytes = reply.head;
  bytes += reply.page;
  platform::SendSome(connection, bytes.data(), bytes.size());
  platform::ShutdownSending(connection);
}

void AcceptWaiting(const platform::Socket& listener, BookServer& server, std::uint32_t now,
                   std::vector<std::unique_ptr<Client>>& clients) {
  platform::Socket connection;
  while (platform::AcceptConnection(listener, connection)) {
    if (clients.size() < kMaxConnections)
      clients.push_back(std::make_unique<Client>(std::move(connection), server, now));
    else
      TurnAway(std::move(connection), now);
  }
}

void Receive(Client& client, std::uint32_t now, char* buffer) {
  const std::ptrdiff_t count = platform::ReceiveSome(client.socket, buffer, kReceiveBytes);
  if (count > 0) {
    client.http.Received(std::string_view(buffer, static_cast<std::size_t>(count)), now);
  } else if (count == 0) {
    client.http.ClientClosed();
  } else if (count == platform::kSocketFailed) {
    client.failed = true;
  }
}

void Send(Client& client, std::uint32_t now) {
  // As much as the system takes now; the rest waits for the next turn.
  for (std::string_view waiting = client.http.Waiting(); !waiting.empty(); waiting = client.http.Waiting()) {
    const std::ptrdiff_t count = platform::SendSome(client.socket, waiting.data(), waiting.size());
    if (count == platform::kSocketFailed) client.failed = true;
    if (count <= 0) return;
    client.http.Sent(static_cast<std::size_t>(count), now);
  }
}

}  // namespace

bool ServeConnections(const platform::Socket& listener, BookServer& server, const ServeClock& clock) {
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<platform::SocketWait> waits;
  const auto buffer = std::make_unique<char[]>(kReceiveBytes);
  while (!clock.stopRequested()) {
    waits.clear();
    platform::SocketWait listening;
    listening.socket = listener.Get();
    listening.read = true;
    waits.push_back(listening);
    for (const std::unique_ptr<Client>& client : clients) {
      platform::SocketWait wait;
      wait.socket = client->socket.Get();
      wait.read = client->http.WantsToReceive();
      wait.write = !client->http.Waiting().empty();
      waits.push_back(wait);
    }
    if (!platform::WaitForSockets(waits, server.Working() ? kWorkingWaitMs : kWaitMs)) return false;
    const std::uint32_t now = clock.now();
    for (std::size_t index = 0; index < clients.size(); ++index) {
      Client& client = *clients[index];
      const platform::SocketWait& wait = waits[index + 1];
      if (wait.readable && client.http.WantsToReceive()) Receive(client, now, buffer.get());
      // An answer made just now is sent at once: a small one needs no second turn.
      if (!client.failed && (wait.writable || wait.readable)) Send(client, now);
      if (client.http.SendingDone() && !client.sendingShut) {
        platform::ShutdownSending(client.socket);
        client.sendingShut = true;
      }
    }
    for (const std::uint32_t job : server.CollectMadeAnswers()) {
      for (const std::unique_ptr<Client>& client : clients) {
        if (client->http.AwaitedJob() != job) continue;
        client->http.JobMade(now);
        if (!client->failed) Send(*client, now);
      }
    }
    std::erase_if(clients,
                  [now](const std::unique_ptr<Client>& client) { return client->failed || client->http.Over(now); });
    if (waits.front().readable) AcceptWaiting(listener, server, now, clients);
  }
  return true;
}

}  // namespace server
