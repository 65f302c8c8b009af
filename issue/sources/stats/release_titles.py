"""Titles for the month's releases: a small grammar of the kinds of names games
carry, over a vocabulary of several hundred words.

    name_releases(detail)   gives every release of the month its own title

Every title is at most MAX_LENGTH characters (the release list's title column
less the two spaces before the next column) and no two releases share one,
except a dupe, which carries the title of the release it repeats.  Words are
drawn with a weight that falls with every use, so no word crowds the list.
"""
import collections
import random

MAX_LENGTH = 25

ADJECTIVES = """
Amber Ancient Arctic Atomic Azure Bitter Black Blazing Blind Bold Brass Brave Broken Burning
Cobalt Cold Copper Cosmic Crimson Crooked Crystal Cursed Dark Dead Deep Desert Distant Double
Dusty Electric Emerald Empty Endless Eternal Fallen Fatal Fearless Feral Final Flying Forbidden
Forgotten Frantic Frozen Furious Galactic Ghostly Giant Gilded Glass Golden Grim Haunted Heavy
Hidden Hollow Hungry Icy Infernal Invisible Iron Jade Jolly Last Lazy Lethal Little Lone Lost
Lucky Lunar Mad Magic Marble Mighty Mystic Neon Nervous Noble Obsidian Orbital Pale Phantom
Polar Primal Proud Quantum Quiet Radiant Rapid Rebel Red Restless Royal Rusty Sacred Savage
Scarlet Secret Shadow Shattered Silent Silver Sleepy Solar Sonic Spectral Steel Stolen Stone
Sunken Swift Tiny Toxic Twin Unholy Velvet Vicious Violet Wandering Wild Wicked Winter Wooden
""".split()

NOUNS = """
Abyss Alchemist Amulet Anvil Archer Armada Asteroid Avalanche Bandit Barbarian Baron Bazaar
Beacon Blade Bounty Brigade Caravan Castle Cavern Chalice Chariot Circuit Citadel Colossus
Comet Commando Compass Corsair Crown Crusader Crypt Dagger Dungeon Dynamo Eclipse Emperor
Empire Engine Falcon Ferry Fortress Frontier Galleon Gauntlet Glacier Goblin Golem Griffin
Guardian Harbour Harpoon Harvest Heist Hermit Horizon Hunter Inferno Jackal Jester Jungle
Kingdom Knight Labyrinth Lagoon Lantern Legion Lighthouse Machine Marauder Mariner Meadow
Meteor Miner Mirage Monastery Monolith Nebula Nomad Oasis Oracle Orchard Outlaw Paladin
Pharaoh Pilgrim Pinball Pirate Planet Prophet Pyramid Quasar Raccoon Racer Raider Rampart
Ranger Raven Reactor Relic Rider Robot Rocket Ronin Saboteur Samurai Scarab Sentinel Serpent
Sheriff Smuggler Sorcerer Spectre Sphinx Squadron Stallion Station Submarine Swamp Talisman
Temple Tempest Throne Titan Tower Trawler Tunnel Typhoon Valley Vampire Vanguard Viking
Volcano Voyager Warden Warlock Warrior Wizard Wraith Zeppelin
""".split()

# creatures and crowds for "Attack of the ..." and "... Invasion"
PLURALS = """
Aliens Ants Bats Beetles Blobs Clones Crabs Cyborgs Droids Gnomes Goblins Hornets Lemurs
Mummies Mutants Ninjas Penguins Pirates Robots Slugs Spiders Squids Termites Tomatoes Trolls
Vikings Weasels Wombats Yetis Zombies
""".split()

PLACES = """
Acheron Aldebaran Antares Arcadia Atlantis Avalon Babylon Bermuda Borneo Cairo Camelot
Carthage Castellan Dunmore Eldoria Elysium Gallowmere Glenrock Gotham Halcyon Hyperborea
Istanbul Jericho Kathmandu Khorasan Kowloon Krakatoa Lemuria Lhasa Lyonesse Marrakesh
Mordheim Neptune Nineveh Orion Pandora Persepolis Rigel Samarkand Sargasso Serengeti Shangri-La
Sirius Stormhaven Sumatra Taklamakan Thule Timbuktu Tortuga Valhalla Vega Xanadu Yucatan Zanzibar
""".split()

# first and second halves of one-word names: Starglider, Thunderhawk
FRONTS = """
Aqua Astro Blood Cyber Dragon Dream Fire Frost Ghost Hell Hyper Iron Laser Mega Moon Night
Plasma Pulse Quake Rock Shadow Sky Snow Star Steel Storm Sun Thunder Turbo Volt War Wind
""".split()
BACKS = """
ball blade blast born craft fall fire force fox gate glider hawk heart hold hunter lord
quest rider runner shock stone storm strike sword wing wolf zone
""".split()

NAMES = """
Barnaby Bruno Clive Dizzy Edgar Felix Gerald Gus Hector Igor Jasper Kurt Lola Magnus
Mortimer Nigel Otto Percy Quentin Rex Rodney Rufus Sid Tobias Ursula Vince Wally Zelda
""".split()

SPORTS = """
Boxing Bowling Curling Darts Fencing Football Golf Handball Hockey Jousting Karate Kendo
Polo Rally Rowing Rugby Skiing Snooker Squash Surfing Tennis Volleyball Wrestling
""".split()

# what a game is, as the last word of its name: Pirate Tycoon, Comet Rescue
GENRES = """
Adventure Arena Assault Attack Blaster Challenge Chase Commander Conflict Construction
Crisis Defender Dash Derby Escape Express Fever Frenzy Fury Heroes Invaders Legends Mania
Manager Mayhem Odyssey Panic Patrol Quest Rampage Rescue Revenge Rumble Run Saga Showdown
Simulator Smash Strike Tactics Tycoon Warriors Wars
""".split()

SEQUELS = ["II", "III", "IV", "2", "3", "64", "2000", "Deluxe", "Gold", "Returns", "Plus",
           "Special", "Reloaded", "Zero", "Forever", "Remix"]

COMPOUND = "<compound>"
PATTERNS = [
    (14, [ADJECTIVES, NOUNS]),
    (8, [COMPOUND]),
    (6, [NOUNS, GENRES]),
    (5, ["The", ADJECTIVES, NOUNS]),
    (5, [NOUNS, "of", PLACES]),
    (4, [NOUNS, "of the", ADJECTIVES, NOUNS]),
    (4, [ADJECTIVES, NOUNS, SEQUELS]),
    (4, [COMPOUND, SEQUELS]),
    (3, [PLACES, GENRES]),
    (3, [NAMES, "'s", NOUNS]),
    (3, [PLACES, SPORTS]),
    (3, [ADJECTIVES, SPORTS, GENRES]),
    (3, ["Attack of the", ADJECTIVES, PLURALS]),
    (2, [PLURALS, "from", PLACES]),
    (2, ["Return to", PLACES]),
    (1, ["Escape from", PLACES]),
    (1, ["Beyond", PLACES]),
    (1, ["Revenge of the", PLURALS]),
    (1, ["Super", NOUNS, GENRES]),
    (2, [COMPOUND, ":", "The", ADJECTIVES, NOUNS]),
    (2, [NAMES, "and the", ADJECTIVES, NOUNS]),
    (1, [PLURALS, "in", PLACES]),
    (2, [ADJECTIVES, PLURALS]),
]


class TitleMaker:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.used = collections.Counter()
        self.taken = set()

    def word(self, words):
        weights = [1.0 / (1 + self.used[w]) ** 2 for w in words]
        return self.rng.choices(words, weights)[0]

    def compound(self):
        return self.word(FRONTS) + self.word(BACKS)

    def attempt(self):
        pattern = self.rng.choices([p for _, p in PATTERNS], [w for w, _ in PATTERNS])[0]
        parts = []
        for slot in pattern:
            if slot == COMPOUND:
                parts.append(self.compound())
            elif isinstance(slot, str):
                parts.append(slot)
            else:
                parts.append(self.word(slot))
        text = " ".join(parts).replace(" 's", "'s").replace(" :", ":")
        return text, parts

    def new_title(self):
        while True:
            text, parts = self.attempt()
            if len(text) <= MAX_LENGTH and text.lower() not in self.taken:
                self.taken.add(text.lower())
                for p in parts:
                    self.used[p] += 1
                return text


def name_releases(detail, seed=1227):
    """Gives every release of the month (rows date, group, platform, kind, status,
    reason, count, title) a title of its own; each dupe takes the title of an earlier
    release of another group on the same platform that carried its old title."""
    maker = TitleMaker(seed)
    order = sorted(range(len(detail)), key=lambda i: detail[i])
    renamed = {}
    for i in order:
        if detail[i][5] != "DUPE":
            renamed[i] = maker.new_title()
    for i in order:
        date, group, plat, kind, status, reason, n, old = detail[i]
        if reason != "DUPE":
            continue
        original = min(j for j in order if j in renamed and detail[j][7] == old and
                       detail[j][2] == plat and detail[j][1] != group and detail[j][0] < date)
        renamed[i] = renamed[original]
    for i, t in renamed.items():
        detail[i] = detail[i][:7] + (t,)
