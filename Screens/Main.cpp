/*
 * Runs the app from its configuration and returns the result as exit code.
 */
#include "Screens/AppSetup.h"

#include "platform/app/AppMain.h"

int main(int argc, char** argv) {
    const ws::AppConfig config = WordStudyConfig();
    return ws::RunApp(argc, argv, config);
}
