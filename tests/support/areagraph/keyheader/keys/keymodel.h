#pragma once

class KeyModel
{
};
