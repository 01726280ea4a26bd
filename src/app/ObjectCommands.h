#pragma once
/// The console commands tests drive objects with (setpos, setrot, setscale, setlayer, settag,
/// velocity, call, set, count, expect_len, expect_text, shared, expect_shared). Objects are named
/// by an address: a name, a path "A/B", "Name[N]" (the N-th from 0) or "@ID" (an instance id).
namespace app {

void registerObjectCommands();

}  // namespace app
