// Rainlap: the car drives itself around the course; steer it to collect coins.
#include "app/Application.h"

int main()
{
    return Application::GetInstance().Run();
}
