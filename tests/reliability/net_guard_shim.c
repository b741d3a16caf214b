// net_guard_shim: preloaded into the game by the no-traffic test (LD_PRELOAD), never linked
// into it. Every attempt to reach another machine -- connect, sendto or sendmsg to an address
// that is neither a local (AF_UNIX) socket nor loopback, and every name lookup -- is refused
// (ENETUNREACH, or EAI_FAIL for a lookup) and appended as one line to the file named by KELVORA_NET_LOG. Local sockets
// and loopback pass through untouched. On loading it appends "loaded <program>", so a test can
// tell the guard was in the process it watched.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static void record(const char* what, const char* detail) {
  const char* path = getenv("KELVORA_NET_LOG");
  if (!path || !*path) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[512];
  const int n = snprintf(line, sizeof line, "%s %s (pid %d)\n", what, detail ? detail : "", (int)getpid());
  if (n > 0) {
    const ssize_t ignored = write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
    (void)ignored;
  }
  close(fd);
}

__attribute__((constructor)) static void loaded(void) {
  extern char* program_invocation_name;
  record("loaded", program_invocation_name);
}

// 1 when the address leaves the machine; `text` gets it in words.
static int remote(const struct sockaddr* addr, socklen_t len, char* text, size_t size) {
  if (!addr || len < (socklen_t)sizeof(sa_family_t)) return 0;
  char host[INET6_ADDRSTRLEN] = "?";
  switch (addr->sa_family) {
    case AF_UNIX:
    case AF_NETLINK:
      return 0;
    case AF_INET: {
      const struct sockaddr_in* in = (const struct sockaddr_in*)addr;
      inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
      snprintf(text, size, "%s:%d", host, ntohs(in->sin_port));
      return (ntohl(in->sin_addr.s_addr) >> 24) != 127;
    }
    case AF_INET6: {
      const struct sockaddr_in6* in6 = (const struct sockaddr_in6*)addr;
      inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
      snprintf(text, size, "[%s]:%d", host, ntohs(in6->sin6_port));
      return !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    default:
      snprintf(text, size, "address family %d", addr->sa_family);
      return 1;
  }
}

int connect(int fd, const struct sockaddr* addr, socklen_t len) {
  static int (*real)(int, const struct sockaddr*, socklen_t);
  if (!real) real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
  char text[128];
  if (remote(addr, len, text, sizeof text)) {
    record("connect", text);
    errno = ENETUNREACH;
    return -1;
  }
  return real(fd, addr, len);
}

ssize_t sendto(int fd, const void* buf, size_t n, int flags, const struct sockaddr* addr, socklen_t len) {
  static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "sendto");
  char text[128];
  if (remote(addr, len, text, sizeof text)) {
    record("sendto", text);
    errno = ENETUNREACH;
    return -1;
  }
  return real(fd, buf, n, flags, addr, len);
}

ssize_t sendmsg(int fd, const struct msghdr* msg, int flags) {
  static ssize_t (*real)(int, const struct msghdr*, int);
  if (!real) real = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
  char text[128];
  if (msg && remote((const struct sockaddr*)msg->msg_name, msg->msg_namelen, text, sizeof text)) {
    record("sendmsg", text);
    errno = ENETUNREACH;
    return -1;
  }
  return real(fd, msg, flags);
}

// Numeric addresses and this machine's own name resolve as usual (no traffic: where they lead is
// judged at connect); any other lookup is an attempt to go out.
static int numeric(const char* node) {
  unsigned char buf[sizeof(struct in6_addr)];
  return inet_pton(AF_INET, node, buf) == 1 || inet_pton(AF_INET6, node, buf) == 1;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
  static int (*real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  if (!real) real = (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(RTLD_NEXT, "getaddrinfo");
  if (!node || strcmp(node, "localhost") == 0 || numeric(node)) return real(node, service, hints, res);
  record("getaddrinfo", node);
  return EAI_FAIL;
}

struct hostent* gethostbyname(const char* name) {
  record("gethostbyname", name);
  h_errno = NO_RECOVERY;
  return NULL;
}
