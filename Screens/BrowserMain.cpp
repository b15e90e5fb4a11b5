/*
 * Starts the browser app with the configuration that WordStudyConfig assembles.
 */
#include "Screens/AppSetup.h"

#include "platform/web/WebMain.h"

int main(int argc, char** argv) {
    const ws::AppConfig config = WordStudyConfig();
    return ws::RunWebApp(argc, argv, config);
}
