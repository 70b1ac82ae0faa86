"""Turns the simulator's JSON lines into docs/balance.md and its plot."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

rows_file, runs, seed, seconds, md_path, png_path = sys.argv[1:7]
rows = [json.loads(line) for line in open(rows_file) if line.strip()]
levels = sorted({r["level"] for r in rows}, key=lambda name: int(name) if name.isdigit() else 10**6)
by = {(r["level"], r["bot"]): r for r in rows}
bots = ["careful", "naive"]

fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 6.5), sharex=True)
xs = range(len(levels))
for bot, colour in zip(bots, ["#2f6f3e", "#b5542d"]):
    win = [100.0 * by[(lv, bot)]["wins"] / by[(lv, bot)]["runs"] for lv in levels]
    turns = [by[(lv, bot)]["mean_turns"] for lv in levels]
    top.plot(xs, win, marker="o", color=colour, label=f"{bot} bot")
    bottom.plot(xs, turns, marker="o", color=colour, label=f"{bot} bot")
top.axhline(50, color="#999999", linewidth=0.8, linestyle="--")
top.set_ylabel("win rate (%)")
top.set_ylim(-5, 105)
top.legend(loc="lower left")
top.set_title(f"Campaign difficulty: {runs} plays a level and bot, seed {seed}")
bottom.set_ylabel("mean turns")
bottom.set_xlabel("level")
bottom.set_xticks(list(xs))
bottom.set_xticklabels(levels)
for axis in (top, bottom):
    axis.grid(True, color="#dddddd")
fig.tight_layout()
fig.savefig(png_path, dpi=100, metadata={"Software": None})

hard = [lv for lv in levels if by[(lv, "careful")]["wins"] * 2 < by[(lv, "careful")]["runs"]]
easy = [lv for lv in levels if lv.isdigit() and int(lv) > 5 and by[(lv, "naive")]["wins"] == by[(lv, "naive")]["runs"]]
with open(md_path, "w") as md:
    md.write("# Campaign difficulty\n\n")
    md.write(
        "Written by `tools/balance/run` from `lumivex-sim --levels 1-23 --runs %s --seed %s --json` "
        "(%.0f s on the development machine). Each level is played with the progress a player has when it "
        "opens: every level it depends on won, their rewards learnt and equipped in the order learnt. The "
        "careful bot casts an equipped spell whenever one can be drawn, else draws the longest chain of one "
        "colour, and aims at the weakest enemy the shot kills; the naive bot draws the longest chain at "
        "whatever is targeted. A play that reaches %s turns counts as neither a win nor a loss.\n\n"
        % (runs, seed, float(seconds), 300)
    )
    md.write("![win rate and mean turns by level](balance.png)\n\n")
    md.write("| level | bot | wins | losses | mean turns | worst turns | mean damage taken | spells cast a play |\n")
    md.write("|---|---|---|---|---|---|---|---|\n")
    for lv in levels:
        for bot in bots:
            r = by[(lv, bot)]
            md.write(
                f"| {lv} | {bot} | {r['wins']}/{r['runs']} | {r['losses']} | {r['mean_turns']:.1f} | "
                f"{r['worst_turns']} | {r['mean_damage_taken']:.1f} | {r['spells_cast']:.1f} |\n"
            )
    md.write("\n")
    md.write("Levels the careful bot wins less than half the time: %s.\n\n" % (", ".join(hard) or "none"))
    md.write("Levels after 5 that the naive bot always wins: %s.\n" % (", ".join(easy) or "none"))
