/*
 * Opens a connection from either end with four frames: Hello, Welcome, Filters and Ready. Hello
 * and Welcome carry the key shares, from which both ends derive one secret; the server also names
 * its filters, and the client answers with their parameters sealed under that secret. The server
 * gives these to its own filter objects and confirms with Ready. All four frames travel
 * unfiltered, and each end engages its filters only after Ready. The order of steps, the filter
 * positions and the sealing labels must therefore stay the same on both sides.
 */
#include "platform/dbx/handshake.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"

namespace dbx {

namespace {

// Filter parameters (a cipher key, say) are sealed with a secret that the two
// ends agree on by X25519, so that a capture of the handshake does not give
// them away.
constexpr std::size_t kKeyShareSize = 32;

using TPKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// One end's half of the key agreement. The private key stays in `own` and `public_share` goes to
// the peer; Secret then gives both ends the same 32 bytes. Each handshake makes a new object and
// so a new key pair.
struct TKeyAgreement {
  TPKey own{nullptr, &EVP_PKEY_free};
  TBytes public_share;

  TKeyAgreement() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &key) != 1) {
      throw TDBXError("Handshake: cannot make a key share");
    }
    // Keygen hands back a raw pointer that the caller must free; from here `own` does so, also
    // when a later step throws.
    own.reset(key);
    std::size_t length = kKeyShareSize;
    public_share.resize(length);
    // `length` goes in as the room in the buffer and comes back as the bytes written, hence the
    // second test.
    if (EVP_PKEY_get_raw_public_key(own.get(), public_share.data(), &length) != 1 ||
        length != kKeyShareSize) {
      throw TDBXError("Handshake: cannot read the key share");
    }
  }

  // Raises EDBXProtocolError for a share that is not a valid X25519 key.
  TBytes Secret(const TBytes& peer_share) const {
    // Is null when the share has the wrong length. The condition below tests it, and the context,
    // before either is used.
    TPKey peer(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peer_share.data(), peer_share.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new(own.get(), nullptr), &EVP_PKEY_CTX_free);
    TBytes secret(kKeyShareSize);
    std::size_t length = secret.size();
    if (!peer || !ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
        EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1 ||
        EVP_PKEY_derive(ctx.get(), secret.data(), &length) != 1 || length != kKeyShareSize) {
      throw EDBXProtocolError("Handshake: the peer's key share is not valid");
    }
    return secret;
  }
};

// Every 3 bytes begun give 4 characters: a 32-byte share needs 4 * (34 / 3) = 44. EVP_EncodeBlock
// also writes a closing zero, which falls on the string's own terminator.
std::string Base64Encode(const TBytes& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Turns the text back into bytes and raises EDBXProtocolError, with `what` in the message, when it
// cannot. Empty text gives no bytes, so an empty parameter value survives the trip. The size limit
// also keeps the cast to int in range.
TBytes Base64Decode(const std::string& text, const char* what) {
  if (text.size() % 4 != 0 || text.size() > 1024 * 1024) {
    throw EDBXProtocolError(rtl::Format("Handshake: %s is not Base64", what));
  }
  TBytes out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) {
    throw EDBXProtocolError(rtl::Format("Handshake: %s is not Base64", what));
  }
  // EVP_DecodeBlock counts each padding character as a zero byte. A 44-character share ends in one
  // "=": 33 bytes come back, and taking off 1 leaves 32.
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

// XOR with SHA-256(secret | filter index | name | block counter) blocks; the
// same call seals and unseals.
TBytes Seal(const TBytes& secret, std::size_t filter_index, const std::string& name, TBytes data) {
  // Each round covers 32 bytes: 40 bytes take block 0 whole and 8 bytes of block 1. Empty data
  // takes no round and comes back empty.
  for (std::size_t block = 0; block * SHA256_DIGEST_LENGTH < data.size(); ++block) {
    TBytes input = secret;
    // Index, name and block number give each stretch of data its own pad under the one secret.
    // Both ends must build exactly this text, or unsealing gives other bytes.
    std::string label = rtl::Format("dbx-filter-parameter/%d/%s/%d", filter_index, name, block);
    input.insert(input.end(), label.begin(), label.end());
    unsigned char pad[SHA256_DIGEST_LENGTH];
    SHA256(input.data(), input.size(), pad);
    for (std::size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
      std::size_t at = block * SHA256_DIGEST_LENGTH + i;
      if (at < data.size()) {
        data[at] ^= pad[i];
      }
    }
  }
  return data;
}

// Shared by both ends, so a missing, badly encoded or wrongly sized share is reported as such
// before it reaches the key agreement.
TBytes KeyShareOf(const TFrame& frame) {
  TBytes share = Base64Decode(TFrameHeader::String(frame, "keyShare"), "keyShare");
  if (share.size() != kKeyShareSize) {
    throw EDBXProtocolError("Handshake: keyShare must hold 32 bytes");
  }
  return share;
}

[[noreturn]] void RaiseRefusal(const TFrame& frame) {
  // The tests run from left to right, so At is reached only for an object that has the member. A
  // refusal without a readable message still raises, with the substitute text.
  std::string message = frame.Header.IsObject() && frame.Header.GetValue("message") &&
                                frame.Header.At("message").IsString()
                            ? frame.Header.At("message").AsString()
                            : std::string("no reason given");
  throw EDBXConnectError("The server refused the connection: " + message);
}

void Expect(const TFrame& frame, TFrameKind kind) {
  // Comes before the comparison of kinds, so that the caller sees the server's own reason and not
  // just that an Error frame came in place of the expected one.
  if (frame.Kind == TFrameKind::Error) {
    RaiseRefusal(frame);
  }
  if (frame.Kind != kind) {
    throw EDBXProtocolError(rtl::Format("Handshake: expected a %s frame, got %s",
                                        FrameKindName(kind), FrameKindName(frame.Kind)));
  }
}

}  // namespace

// The client's end. It raises EDBXConnectError when the server refuses or asks for an unknown
// filter, and EDBXProtocolError when an answer makes no sense. The one deadline covers all four
// frames. No other thread may use the channel until this returns, since the filters are put in at
// the end.
TClientHandshakeResult ClientHandshake(TFrameChannel& channel, const std::string& context,
                                       const std::string& role, TDeadline deadline) {
  TKeyAgreement agreement;
  TFrame hello(TFrameKind::Hello);
  hello.Header.AddPair("version", json::Value(static_cast<int>(kProtocolVersion)))
      .AddPair("context", json::Value(context))
      .AddPair("role", json::Value(role))
      .AddPair("keyShare", json::Value(Base64Encode(agreement.public_share)));
  channel.Send(hello, deadline);

  TFrame welcome = channel.Receive(deadline);
  Expect(welcome, TFrameKind::Welcome);
  TClientHandshakeResult result;
  std::int64_t session = TFrameHeader::Integer(welcome, "session");
  // Checked while still 64 bits wide: the cast would turn 0x100000000 into session 0.
  if (session < 0 || session > 0xFFFFFFFFLL) {
    throw EDBXProtocolError("Handshake: session number out of range");
  }
  result.SessionId = static_cast<std::uint32_t>(session);
  TBytes secret = agreement.Secret(KeyShareOf(welcome));
  const json::Value& ids = TFrameHeader::Member(welcome, "filters");
  if (!ids.IsArray()) {
    throw EDBXProtocolError("Handshake: member \"filters\" must be an array");
  }

  std::vector<std::unique_ptr<TTransportFilter>> filters;
  json::Value offered = json::Value::NewArray();
  // Keeps the server's order. The position `i` goes into the sealing label, and the same order
  // becomes the filter chain on both ends.
  for (std::size_t i = 0; i < ids.Count(); ++i) {
    if (!ids.Get(i).IsString()) {
      throw EDBXProtocolError("Handshake: filter ids must be text");
    }
    const std::string& id = ids.Get(i).AsString();
    std::unique_ptr<TTransportFilter> filter = TTransportFilterFactory::CreateFilter(id);
    if (!filter) {
      // Tells the waiting server why nothing more will come; it puts this reason into its own
      // error.
      TFrame close(TFrameKind::Close);
      close.Header.AddPair("reason", json::Value("transport filter not registered: " + id));
      channel.Send(close, deadline);
      throw EDBXConnectError(rtl::Format(
          "The server asks for the transport filter \"%s\", which is not registered", id));
    }
    json::Value parameters = json::Value::NewObject();
    // The client's filter supplies the values and the server's filter of the same id takes them
    // over, so that the two match.
    for (const std::string& name : filter->Parameters()) {
      std::string value = filter->GetParameterValue(name);
      parameters.AddPair(
          name,
          json::Value(Base64Encode(Seal(secret, i, name, TBytes(value.begin(), value.end())))));
    }
    json::Value entry = json::Value::NewObject();
    entry.AddPair("id", json::Value(id)).AddPair("parameters", std::move(parameters));
    offered.Add(std::move(entry));
    result.Filters.push_back(id);
    filters.push_back(std::move(filter));
  }
  TFrame chosen(TFrameKind::Filters);
  chosen.Header.AddPair("filters", std::move(offered));
  channel.Send(chosen, deadline);

  // Still read without filters. An Error frame here means that the server turned down the filters
  // or their parameters, and Expect raises its message.
  Expect(channel.Receive(deadline), TFrameKind::Ready);
  // The server may already have sent filtered bytes right behind Ready. If they came in with the
  // same read, EngageFilters takes them back from the decoder and passes them through the filters.
  channel.EngageFilters(std::move(filters));
  return result;
}

namespace {

// Sends the reason first and shuts down after that, as nothing can be sent once the channel is
// shut. The client and the local caller get the same message.
[[noreturn]] void Refuse(TFrameChannel& channel, const std::string& message, TDeadline deadline) {
  try {
    TFrame error(TFrameKind::Error);
    error.Header.AddPair("message", json::Value(message));
    channel.Send(error, deadline);
  } catch (const rtl::Exception&) {
    // The client may have gone already; the session ends either way.
  }
  channel.Shutdown();
  throw EDBXProtocolError(message);
}

}  // namespace

// The server's end. An EDBXProtocolError from reading or checking the client's frames goes through
// Refuse, so the client learns the reason. Only when all checks have passed does Ready go out. An
// empty options.Filters is allowed: the Filters frame is still exchanged, with an empty array.
TServerHandshakeResult ServerHandshake(TFrameChannel& channel,
                                       const TServerHandshakeOptions& options,
                                       std::uint32_t session_id, TDeadline deadline) {
  TServerHandshakeResult result;
  TFrame hello;
  try {
    // Even a malformed first frame can be answered, because the channel still sends after its
    // decoder has given up.
    hello = channel.Receive(deadline);
  } catch (const EDBXProtocolError& e) {
    Refuse(channel, e.Message(), deadline);
  }
  // Declared outside the try block because the filters are engaged after it.
  std::vector<std::unique_ptr<TTransportFilter>> filters;
  try {
    if (hello.Kind != TFrameKind::Hello) {
      throw EDBXProtocolError(
          rtl::Format("Handshake: expected a Hello frame, got %s", FrameKindName(hello.Kind)));
    }
    // Tested before the other members, so a client of another version is told about the version
    // and not about a member it lacks.
    std::int64_t version = TFrameHeader::Integer(hello, "version");
    if (version != kProtocolVersion) {
      throw EDBXProtocolError(rtl::Format("Unsupported protocol version %d (this end speaks %d)",
                                          version, kProtocolVersion));
    }
    std::string context = TFrameHeader::String(hello, "context");
    if (context != options.Context) {
      throw EDBXProtocolError(rtl::Format("Unknown context \"%s\"", context));
    }
    result.Role = TFrameHeader::String(hello, "role");
    if (result.Role != kRoleCommand && result.Role != kRoleTunnel) {
      throw EDBXProtocolError(rtl::Format("Unknown role \"%s\"", result.Role));
    }
    // The key pair is made only once version, context and role have passed.
    TKeyAgreement agreement;
    TBytes secret = agreement.Secret(KeyShareOf(hello));

    TFrame welcome(TFrameKind::Welcome);
    json::Value ids = json::Value::NewArray();
    for (const std::string& id : options.Filters) {
      ids.Add(json::Value(id));
    }
    welcome.Header.AddPair("version", json::Value(static_cast<int>(kProtocolVersion)))
        .AddPair("session", json::Value(static_cast<unsigned long long>(session_id)))
        .AddPair("filters", std::move(ids))
        .AddPair("keyShare", json::Value(Base64Encode(agreement.public_share)));
    channel.Send(welcome, deadline);

    TFrame chosen = channel.Receive(deadline);
    // The client sends this when it has no filter registered under one of the ids.
    if (chosen.Kind == TFrameKind::Close) {
      throw EDBXProtocolError("Handshake: the client gave up: " +
                              TFrameHeader::OptionalString(chosen, "reason"));
    }
    if (chosen.Kind != TFrameKind::Filters) {
      throw EDBXProtocolError(
          rtl::Format("Handshake: expected a Filters frame, got %s", FrameKindName(chosen.Kind)));
    }
    const json::Value& offered = TFrameHeader::Member(chosen, "filters");
    // The client must answer for exactly the filters named in Welcome; it can neither leave one
    // out nor add one.
    if (!offered.IsArray() || offered.Count() != options.Filters.size()) {
      throw EDBXProtocolError("Handshake: the client does not take the server's filters");
    }
    for (std::size_t i = 0; i < offered.Count(); ++i) {
      const json::Value& entry = offered.Get(i);
      std::string id;
      const json::Value* parameters = entry.GetValue("parameters");
      // The id must match at the same position, since a different order would make a different
      // filter chain and different sealing labels.
      if (!entry.TryGetValue("id", id) || id != options.Filters[i] || parameters == nullptr ||
          !parameters->IsObject()) {
        throw EDBXProtocolError("Handshake: the client does not take the server's filters");
      }
      std::unique_ptr<TTransportFilter> filter = TTransportFilterFactory::CreateFilter(id);
      if (!filter) {
        throw EDBXProtocolError(
            rtl::Format("Transport filter \"%s\" is not registered on the server", id));
      }
      for (const json::Member& parameter : parameters->GetMembers()) {
        if (!parameter.value.IsString()) {
          throw EDBXProtocolError("Handshake: filter parameters must be text");
        }
        // Sealing is an XOR, so the same call with the client's index and name gives the plain
        // value back.
        TBytes value = Seal(secret, i, parameter.name,
                            Base64Decode(parameter.value.AsString(), "a parameter"));
        if (!filter->SetConfederateParameter(parameter.name,
                                             std::string(value.begin(), value.end()))) {
          throw EDBXProtocolError(
              rtl::Format("Transport filter \"%s\" refuses parameter \"%s\"", id, parameter.name));
        }
      }
      filters.push_back(std::move(filter));
    }
  } catch (const EDBXProtocolError& e) {
    Refuse(channel, e.Message(), deadline);
  }
  // Has to leave before the filters are engaged, because the client reads it unfiltered. What the
  // client sends next waits in the socket until the next Receive, which already has the filters.
  channel.Send(TFrame(TFrameKind::Ready), deadline);
  channel.EngageFilters(std::move(filters));
  return result;
}

}  // namespace dbx
