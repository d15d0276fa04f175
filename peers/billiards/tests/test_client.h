#pragma once
// A scripted billiards client for the fake server's tests: a blocking
// loopback socket that sends and reads whole blocks through the codec, and
// plays its part of a game as every client does: it runs each relayed shot
// with the physics and reports the balls at rest.
#include "billiards/physics/shot_simulation.h"
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/server_records.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace peer::testing {

using namespace billiards;

class TestClient {
public:
    ~TestClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool connect(uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }

    void send(const GameBlock& b) { ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }
    void close()
    {
        ::close(fd_);
        fd_ = -1;
    }

    // The next block within ms, or nothing (the server closed, or time ran out).
    std::optional<GameBlock> next(uint32_t ms = 5000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (pending_.size() < kGameMessageSize) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                return std::nullopt;
            uint8_t buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed = true;
                return std::nullopt;
            }
            pending_.insert(pending_.end(), buf, buf + n);
        }
        GameBlock b;
        std::memcpy(b.data(), pending_.data(), kGameMessageSize);
        pending_.erase(pending_.begin(), pending_.begin() + kGameMessageSize);
        seen.push_back(b);
        return b;
    }

    // Reads until a block of the code comes (the others stay in `seen`).
    std::optional<GameBlock> waitFor(int32_t code, uint32_t ms = 5000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            auto b = next(static_cast<uint32_t>(std::max<int64_t>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                       .count())));
            if (!b)
                return std::nullopt;
            if (blockCode(*b) == code)
                return b;
        }
        return std::nullopt;
    }

    // The next chat block of a kind (0 chat, 1 welcome, 3 refusals).
    std::optional<ChatMessage> waitForChat(int32_t kind, uint32_t ms = 5000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            auto b = waitFor(SM_CHAT, ms);
            if (!b)
                return std::nullopt;
            ChatMessage m;
            decode(*b, m);
            if (m.kind == kind)
                return m;
        }
        return std::nullopt;
    }

    // Server ready, login, the login result; true when it was accepted.
    bool login(const std::string& name)
    {
        if (!waitFor(SM_SERVER_READY))
            return false;
        send(encode(LoginRequest{name, 0}));
        auto r = waitFor(SM_LOGIN_RESULT);
        if (!r)
            return false;
        LoginResultMessage m;
        decode(*r, m);
        gameType = m.gameType;
        return m.status == 1;
    }

    // What every player's client does with a relayed shot: the physics from
    // the shot's start to rest, reported as CM_SHOT_END.
    ShotOutcome runShot(const ShotMessage& shot)
    {
        ShotSetup s;
        s.gameType = gameType;
        s.cueBall = cueBall;
        for (int i = 0; i < kBallSlots; ++i) {
            s.balls[i].inPlay = shot.inPlay[i] == 1 ? 1 : 0;
            s.balls[i].x = shot.x[i];
            s.balls[i].y = shot.y[i];
        }
        s.aimX = shot.aimX;
        s.aimY = shot.aimY;
        s.power = shot.power;
        s.sideAngle = shot.sideAngle;
        s.vertAngle = shot.verticalAngle;
        ShotOutcome out = simulateShot(s);
        ShotEndReport r;
        r.userId = name;
        r.result = out.result;
        const int used = ballCountFor(gameType);
        for (int i = 0; i < used; ++i) {
            r.x[i] = out.balls[i].inPlay ? static_cast<float>(out.balls[i].x) : -1.0f;
            r.y[i] = out.balls[i].inPlay ? static_cast<float>(out.balls[i].y) : -1.0f;
            r.state[i] = out.balls[i].inPlay;
        }
        send(encode(r));
        return out;
    }

    std::string name;
    int32_t gameType = 0;
    int32_t cueBall = 0;
    bool closed = false;
    std::vector<GameBlock> seen;

private:
    int fd_ = -1;
    std::vector<uint8_t> pending_;
};

} // namespace peer::testing
