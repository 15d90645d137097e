// The web page's program: the magazine on the data files the page fetched into /data, read
// again from the start whenever the reader asks for it after the end.
#include "host/program_runner.h"
#include "host/web/web_frontend.h"

int main() {
  host::HostOptions options;
  options.dataDirectory = "/data";
  for (;;) {
    host::MagazineRun run(options, pc::ClockKind::Real);
    web::WebFrontend frontend(run.machine());
    run.Run(frontend);
  }
}
