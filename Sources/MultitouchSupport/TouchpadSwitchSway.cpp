/*
 * Talks to sway over its i3-style IPC socket, where every message is the six magic bytes, a
 * four-byte payload length and a four-byte type, both in host byte order, then the payload.
 * SwayInputs::connect opens one connection, subscribes it to input events and keeps it as the
 * event stream that takeEvents drains without blocking. tapOff opens a fresh connection for each
 * question, sends GET_INPUTS and hands the JSON reply to swayPadsTapOff. Each read waits at most
 * answerMillis for the next bytes, so a silent socket counts as a failure.
 */
#include "MultitouchSupport/TouchpadSwitchSway.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

namespace velorin::multitouch {

namespace {

constexpr std::uint32_t getInputs = 100;
constexpr std::uint32_t subscribe = 2;
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// Fourteen bytes: six of magic, four of length and four of type.
constexpr std::size_t headerSize = sizeof magic + 8;
// Sway answers at once; a socket that stays silent this long is taken for gone.
constexpr int answerMillis = 1000;
// Far beyond any real answer.
constexpr std::uint32_t replyLimit = 16 << 20;

// Gives an empty descriptor for an empty path, or for one that would fill sun_path. Rejecting that
// path keeps a terminating NUL in the zeroed address.
UniqueFd connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    UniqueFd fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (!fd) return {};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

// MSG_NOSIGNAL makes a peer that has closed return an error instead of raising SIGPIPE. Partial
// sends are continued until every byte is out.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The timeout applies to each chunk rather than the whole read. recv returning 0 means sway closed
// the socket, which counts as failure just as a timeout does.
bool readAll(int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, answerMillis) <= 0) return false;
        const auto n = ::recv(fd, into + got, size - got, 0);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The length is cast to 32 bits and written in host order, followed by the type, as the header
// layout requires.
bool sendMessage(int fd, std::uint32_t type, const std::string& payload) {
    std::string bytes(magic, sizeof magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(reinterpret_cast<const char*>(&type), 4);
    return sendAll(fd, bytes + payload);
}

struct Message {
    std::uint32_t type = 0;
    std::string payload;
};

// A wrong magic or a length above replyLimit (16 MiB) fails before anything is allocated, so a
// garbled header cannot make the payload huge.
std::optional<Message> readMessage(int fd) {
    char header[headerSize];
    if (!readAll(fd, header, sizeof header) || std::memcmp(header, magic, sizeof magic) != 0) return std::nullopt;
    Message message;
    std::uint32_t length = 0;
    std::memcpy(&length, header + sizeof magic, 4);
    std::memcpy(&message.type, header + sizeof magic + 4, 4);
    if (length > replyLimit) return std::nullopt;
    message.payload.resize(length);
    if (!readAll(fd, message.payload.data(), length)) return std::nullopt;
    return message;
}

}  // namespace

// Parsing with exceptions off turns bad JSON into a discarded value, which is not an array, so the
// result is empty. Only touchpads whose libinput "tap" is "disabled" and that carry an integer
// vendor and product and a string name are kept. Two entries with the same three values yield one
// PadName.
std::vector<PadName> swayPadsTapOff(std::string_view reply) {
    const nlohmann::json inputs = nlohmann::json::parse(reply, nullptr, false);
    std::vector<PadName> off;
    if (!inputs.is_array()) return off;
    for (const auto& input : inputs) {
        if (!input.is_object() || input.value("type", "") != "touchpad") continue;
        const auto libinput = input.find("libinput");
        if (libinput == input.end() || !libinput->is_object() || libinput->value("tap", "") != "disabled") continue;
        const auto vendor = input.find("vendor");
        const auto product = input.find("product");
        const auto name = input.find("name");
        if (vendor == input.end() || !vendor->is_number_integer() || product == input.end() ||
            !product->is_number_integer() || name == input.end() || !name->is_string()) {
            continue;
        }
        PadName pad{vendor->get<int>(), product->get<int>(), name->get<std::string>()};
        if (std::find(off.begin(), off.end(), pad) == off.end()) off.push_back(std::move(pad));
    }
    return off;
}

// The subscription's reply counts as accepted only if its text contains "true". Anything else,
// including no reply within answerMillis, gives null.
std::unique_ptr<SwayInputs> SwayInputs::connect(const std::string& socket) {
    UniqueFd fd = connectTo(socket);
    if (!fd) return nullptr;
    std::optional<Message> answer;
    if (sendMessage(fd.get(), subscribe, R"(["input"])")) answer = readMessage(fd.get());
    if (!answer || answer->payload.find("true") == std::string::npos) return nullptr;
    return std::unique_ptr<SwayInputs>(new SwayInputs(socket, std::move(fd)));
}

SwayInputs::~SwayInputs() = default;

// poll with a zero timeout loops until nothing is waiting. Each whole message counts as a change,
// and its content is never looked at. A hangup or an unreadable message sets broken_, and nothing
// ever clears it.
bool SwayInputs::takeEvents() {
    bool changed = false;
    for (;;) {
        pollfd p{events_.get(), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return changed;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            broken_ = true;
            return changed;
        }
        if (!readMessage(events_.get())) {
            broken_ = true;
            return changed;
        }
        changed = true;
    }
}

// A separate connection keeps the GET_INPUTS reply from mixing with event messages queued on the
// subscription's socket. Any failure gives an empty list, so tapping then counts as on everywhere.
std::vector<PadName> SwayInputs::tapOff() {
    const UniqueFd fd = connectTo(socket_);
    if (!fd) return {};
    std::optional<Message> reply;
    if (sendMessage(fd.get(), getInputs, "")) reply = readMessage(fd.get());
    if (!reply) return {};
    return swayPadsTapOff(reply->payload);
}

}  // namespace velorin::multitouch
