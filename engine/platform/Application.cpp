/*
 * Keeps the latest application reachable through one global; destroying an older one leaves it
 * set.
 */
#include "engine/platform/Application.h"

namespace eng {
namespace {
Application* g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }
Application::Application() { g_instance = this; }
Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace eng
