// write_journal_shim: preloaded into the game by the kill loop (LD_PRELOAD), never linked into
// it. It wraps sqlite3_step and, for every statement that changes data or brackets a
// transaction (INSERT, UPDATE, DELETE, REPLACE, BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT,
// RELEASE), appends two records to the file named by KELVORA_WRITE_JOURNAL:
//   "S <bytes>\n<the statement with its values bound>\n"   before the step
//   "R <result code> <1 when no transaction is open after it, else 0>\n"   after it
// Each record goes out in one write(2), so a process killed at any point leaves whole records
// up to the one it was writing, and the kernel keeps what a write handed it. The kill loop
// replays the journal on a copy of the store to know every state the game committed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

typedef int (*StepFn)(sqlite3_stmt*);

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_once_t once = PTHREAD_ONCE_INIT;
static StepFn realStep;
static int journal = -1;  // -1: no journal asked for

static void start(void) {
  realStep = (StepFn)dlsym(RTLD_NEXT, "sqlite3_step");
  const char* path = getenv("KELVORA_WRITE_JOURNAL");
  if (path && *path) journal = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

static int journalled(const char* sql) {
  static const char* const kinds[] = {"INSERT", "UPDATE", "DELETE", "REPLACE", "BEGIN", "COMMIT",
                                      "END",    "ROLLBACK", "SAVEPOINT", "RELEASE"};
  while (*sql == ' ' || *sql == '\n' || *sql == '\t') ++sql;
  for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
    const size_t n = strlen(kinds[i]);
    if (strncasecmp(sql, kinds[i], n) == 0) return 1;
  }
  return 0;
}

static void writeAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(journal, data, size);
    if (n <= 0) return;
    data += n;
    size -= (size_t)n;
  }
}

int sqlite3_step(sqlite3_stmt* stmt) {
  pthread_once(&once, start);
  const char* sql = journal >= 0 ? sqlite3_sql(stmt) : NULL;
  if (!sql || !journalled(sql)) return realStep(stmt);

  // The lock keeps the two records of one statement together across the store's threads.
  pthread_mutex_lock(&lock);
  char* expanded = sqlite3_expanded_sql(stmt);
  const char* text = expanded ? expanded : sql;
  const size_t size = strlen(text);
  char head[32];
  const int headSize = snprintf(head, sizeof head, "S %zu\n", size);
  char* record = malloc((size_t)headSize + size + 1);
  if (record) {
    memcpy(record, head, (size_t)headSize);
    memcpy(record + headSize, text, size);
    record[headSize + size] = '\n';
    writeAll(record, (size_t)headSize + size + 1);
    free(record);
  }
  sqlite3_free(expanded);
  const int rc = realStep(stmt);
  char tail[48];
  const int tailSize = snprintf(tail, sizeof tail, "R %d %d\n", rc, sqlite3_get_autocommit(sqlite3_db_handle(stmt)));
  writeAll(tail, (size_t)tailSize);
  pthread_mutex_unlock(&lock);
  return rc;
}
