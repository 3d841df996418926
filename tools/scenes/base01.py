#!/usr/bin/env python3
"""Writes assets/scenes/base01.json, the Base 01 map.

The scene file is the data the game reads; this script is how we author it,
so repeated props (walls, rocks, ramps) stay consistent. Edit here, run
`tools/scenes/base01.py`, and commit both files.
"""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "scenes", "base01.json")

# Layers: 0 default (ground, props, enemies), 8 player vehicles, 9 projectiles
# (which never hit each other), 10 walking player, 11 the vehicles' possession
# ranges, 12 the scorpion tail's stinger (which strikes bodies, not the
# possession range around them).
LAYER_VEHICLE, LAYER_PLAYER, LAYER_RANGE, LAYER_STINGER = 8, 10, 11, 12

# Combat pieces (projectile, explosion, enemy, pickup templates; the victory
# tracker; the fire button and victory panel) are authored in their own file.
with open(os.path.join(ROOT, "assets", "scenes", "parts", "combat.json")) as f:
    COMBAT = json.load(f)

rng = random.Random(1)


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material, shadows=True):
    return {"type": "MeshRenderer", "mesh": kind, "material": material, "castShadows": shadows}


def solid_box(name, pos, size, material, rot=None, layer=None):
    """A static box prop: drawn and collidable, scaled by its transform."""
    o = obj(name, pos, rot, size,
            [mesh("Box", material), {"type": "BoxCollider", "size": [1, 1, 1]}])
    if layer is not None:
        o["layer"] = layer
    return o


MATERIALS = {
    "Sky": {"color": [0.42, 0.62, 0.88], "colors": {"_HorizonColor": [0.82, 0.86, 0.9], "_GroundColor": [0.36, 0.33, 0.3]},
            "floats": {"_Rotation": 0}},
    "Ground": {"color": [0.36, 0.46, 0.25]},
    "GroundDry": {"color": [0.52, 0.47, 0.31]},
    "GroundDark": {"color": [0.27, 0.36, 0.2]},
    "Dirt": {"color": [0.45, 0.36, 0.25]},
    "Rock": {"color": [0.45, 0.44, 0.42]},
    "Concrete": {"color": [0.62, 0.61, 0.58]},
    "ConcreteDark": {"color": [0.4, 0.4, 0.4]},
    "MetalRoof": {"color": [0.32, 0.36, 0.4]},
    "Crate": {"color": [0.55, 0.4, 0.22]},
    "BuggyBlue": {"color": [0.12, 0.35, 0.8]},
    "BuggyGreen": {"color": [0.2, 0.62, 0.25]},
    "Cabin": {"color": [0.15, 0.17, 0.2]},
    "Tyre": {"color": [0.08, 0.08, 0.08]},
    "Dust": {"color": [0.6, 0.52, 0.4, 0.6]},
    "PlayerSuit": {"color": [0.9, 0.55, 0.1]},
    "UiPanel": {"color": [0.05, 0.07, 0.1, 0.55]},
    "EnemyRed": {"color": [0.72, 0.12, 0.1]},
    "EnemyDark": {"color": [0.22, 0.08, 0.07]},
    "Tracer": {"color": [1, 0.9, 0.4], "colors": {"_EmissionColor": [2, 1.6, 0.6]}},
    "Medkit": {"color": [0.2, 0.85, 0.3], "colors": {"_EmissionColor": [0.2, 0.8, 0.3]}},
    "Headlight": {"color": [1, 1, 0.85], "colors": {"_EmissionColor": [1.5, 1.5, 1.2]}},
}


def buggy_template():
    wheels = {"WheelFL": (-0.95, 1.35), "WheelFR": (0.95, 1.35), "WheelRL": (-0.95, -1.35), "WheelRR": (0.95, -1.35)}
    children = [
        obj("Body", [0, 0, 0], None, [1.8, 0.5, 3.8], [mesh("Box", "BuggyBlue")]),
        obj("Cabin", [0, 0.7, -0.3], None, [1.4, 0.9, 1.8],
            [mesh("Box", "Cabin"), {"type": "BoxCollider", "size": [1, 1, 1]}]),
        obj("HeadlightL", [-0.6, 0.05, 1.91], None, [0.3, 0.15, 0.05], [mesh("Box", "Headlight", False)]),
        obj("HeadlightR", [0.6, 0.05, 1.91], None, [0.3, 0.15, 0.05], [mesh("Box", "Headlight", False)]),
        # The possession range: reported to the vehicle's root through its body.
        obj("EnterRange", [0, 0.5, 0], layer=LAYER_RANGE,
            components=[{"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 8]}]),
        # Clear of the body's front face (z = 1.9) so a fresh shot never hits its own vehicle.
        obj("FirePoint", [0, 0.6, 2.4]),
        obj("AimPoint", [0, 0.6, 12]),
    ]
    for name, (x, z) in wheels.items():
        children.append(obj(name, [x, -0.05, z], components=[
            {"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3, "spring": 50000,
             "damper": 5000, "targetPosition": 0.5}]))
    tyre = lambda n: obj(n, [0, 0, 0], [0, 0, 90], [0.8, 0.15, 0.8], [mesh("Cylinder", "Tyre")])
    children.append(obj("PivotFL", [-0.95, -0.2, 1.35], children=[tyre("Tyre")]))
    children.append(obj("PivotFR", [0.95, -0.2, 1.35], children=[tyre("Tyre")]))
    children.append(obj("TyreRL", [-0.95, -0.2, -1.35], [0, 0, 90], [0.8, 0.15, 0.8], [mesh("Cylinder", "Tyre")]))
    children.append(obj("TyreRR", [0.95, -0.2, -1.35], [0, 0, 90], [0.8, 0.15, 0.8], [mesh("Cylinder", "Tyre")]))
    dust = {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "emissionRate": 25,
            "startLifetime": 0.8, "startSpeed": 1.5, "startSize": 0.6, "startColor": [0.6, 0.52, 0.4, 0.6],
            "gravityModifier": -0.05, "shape": "Cone", "coneAngle": 35, "radius": 0.2, "maxParticles": 60,
            "material": "Dust"}
    children.append(obj("DustL", [-0.95, -0.55, -1.7], [-160, 0, 0], components=[dict(dust)]))
    children.append(obj("DustR", [0.95, -0.55, -1.7], [-160, 0, 0], components=[dict(dust)]))

    return obj("Buggy", tag="Vehicle", layer=LAYER_VEHICLE, components=[
        {"type": "RigidBody", "mass": 1200, "drag": 0.05, "angularDrag": 0.8, "centerOfMass": [0, -0.35, 0]},
        {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [1.8, 0.7, 3.8]},
        {"type": "SimpleCarController",
         "frontLeftCollider": "@Buggy/WheelFL", "frontRightCollider": "@Buggy/WheelFR",
         "rearLeftCollider": "@Buggy/WheelRL", "rearRightCollider": "@Buggy/WheelRR",
         "frontLeftPivot": "@Buggy/PivotFL", "frontRightPivot": "@Buggy/PivotFR",
         "dustLeft": "@Buggy/DustL", "dustRight": "@Buggy/DustR"},
        {"type": "EnterVehicle"},
        {"type": "VehicleCameraSettings", "distance": 8, "height": 4},
        {"type": "SoundSource", "spatialBlend": 1},
        {"type": "CarWeapon", "bulletPrefab": "@Projectile", "firePoint": "@Buggy/FirePoint",
         "aimPoint": "@Buggy/AimPoint", "audioSource": "@Buggy", "shootSound": "gunshot"},
        {"type": "TargetHealth", "isEnemy": False, "explosionPrefab": "@Explosion"},
        {"type": "VehicleSelfRighting"},
    ], children=children)


def ground():
    items = [obj("Ground", [0, -0.5, 0], None, [600, 1, 600],
                 [mesh("Box", "Ground", False), {"type": "BoxCollider", "size": [1, 1, 1]}])]
    # Colour variation: flat patches just above the ground, drawn only.
    for i in range(28):
        x, z = rng.uniform(-260, 260), rng.uniform(-260, 260)
        w, d = rng.uniform(20, 70), rng.uniform(20, 70)
        mat = rng.choice(["GroundDry", "GroundDark", "Dirt"])
        items.append(obj(f"Patch{i:02d}", [x, 0.01 + i * 0.0005, z], [0, rng.uniform(0, 90), 0], [w, 0.01, d],
                         [mesh("Box", mat, False)]))
    # A dirt road from the start area up to the base gate.
    items.append(obj("Road", [0, 0.03, 75], None, [10, 0.02, 150], [mesh("Box", "Dirt", False)]))
    return obj("Terrain", children=items)


def slopes_and_obstacles():
    items = []
    # Ramps: tilted slabs to drive up (their far ends drop back to the ground).
    for i, (x, z, yaw, tilt) in enumerate([(40, 40, 0, -12), (-50, 70, 90, -10), (70, -30, 45, -15),
                                            (-80, -60, 200, -8)]):
        length = 18
        rise = math.sin(math.radians(-tilt)) * length / 2
        items.append(solid_box(f"Ramp{i}", [x, rise - 0.4, z], [8, 1, length], "Concrete", [tilt, yaw, 0]))
    # A long gentle hill made of two slabs.
    items.append(solid_box("HillUp", [-120, 1.2, 20], [30, 1, 40], "GroundDark", [-6, 0, 0]))
    items.append(solid_box("HillTop", [-120, 3.3, 52], [30, 1, 30], "GroundDark", [0, 0, 0]))
    # Rocks and crates scattered away from the start and the road.
    for i in range(24):
        while True:
            x, z = rng.uniform(-230, 230), rng.uniform(-230, 230)
            if abs(x) > 14 and not (abs(x) < 40 and 110 < z < 200):
                break
        s = rng.uniform(1.5, 4.5)
        items.append(solid_box(f"Rock{i:02d}", [x, s * 0.35, z], [s * rng.uniform(0.8, 1.4), s * 0.7, s],
                               "Rock", [rng.uniform(-8, 8), rng.uniform(0, 360), rng.uniform(-8, 8)]))
    for i, (x, z) in enumerate([(-12, 25), (-14, 28), (14, 40), (-30, -10), (25, -18)]):
        items.append(solid_box(f"Crate{i}", [x, 0.6, z], [1.2, 1.2, 1.2], "Crate", [0, rng.uniform(0, 90), 0]))
    return obj("Obstacles", children=items)


def base01():
    """Base 01: a walled compound north of the start, gate facing the start."""
    cz, half, h, t = 150, 35, 4, 1.5
    items = [
        obj("Floor", [0, 0.02, cz], None, [2 * half, 0.02, 2 * half], [mesh("Box", "ConcreteDark", False)]),
        solid_box("WallNorth", [0, h / 2, cz + half], [2 * half, h, t], "Concrete"),
        solid_box("WallWest", [-half, h / 2, cz], [t, h, 2 * half], "Concrete"),
        solid_box("WallEast", [half, h / 2, cz], [t, h, 2 * half], "Concrete"),
        # The south wall has a 14 m gate in its middle.
        solid_box("WallSouthL", [-(half + 7) / 2, h / 2, cz - half], [half - 7, h, t], "Concrete"),
        solid_box("WallSouthR", [(half + 7) / 2, h / 2, cz - half], [half - 7, h, t], "Concrete"),
        solid_box("GatePostL", [-7.5, h * 0.75, cz - half], [2, h * 1.5, 2], "ConcreteDark"),
        solid_box("GatePostR", [7.5, h * 0.75, cz - half], [2, h * 1.5, 2], "ConcreteDark"),
        # Buildings inside.
        solid_box("Hangar", [-18, 4, cz + 18], [20, 8, 14], "Concrete"),
        solid_box("HangarRoof", [-18, 8.3, cz + 18], [21, 0.6, 15], "MetalRoof"),
        solid_box("Barracks", [20, 2.5, cz + 20], [14, 5, 8], "Concrete"),
        solid_box("BarracksRoof", [20, 5.2, cz + 20], [14.6, 0.4, 8.6], "MetalRoof"),
        solid_box("Tower", [24, 6, cz - 22], [4, 12, 4], "ConcreteDark"),
        solid_box("TowerTop", [24, 12.4, cz - 22], [6, 0.8, 6], "MetalRoof"),
        solid_box("Bunker", [-22, 1.5, cz - 18], [8, 3, 6], "ConcreteDark"),
    ]
    return obj("Base01", children=items)


def player_start():
    """The walking player's start: feet position and yaw (inside Buggy01's enter range)."""
    return [3.2, 0.05, -0.5], 0


FIGURE_REST = ([0, 0.9, 0], [0, 0, 0], [0.8, 0.9, 0.8])


def player_animation():
    """The walking player's clips, on its drawn figure: a bob while walking, a
    quicker, deeper bob leaning forward while running, a stretch on the jump;
    standing still puts the figure back at rest."""
    pos, rot, scale = FIGURE_REST

    def bob(period, height, lean):
        up = [pos[0], pos[1] + height, pos[2]]
        return {"length": period, "tracks": [{"path": "Figure",
            "position": [[0, pos], [period / 4, up], [period / 2, pos], [period * 3 / 4, up], [period, pos]],
            "rotation": [[0, [lean, 0, -3]], [period / 2, [lean, 0, 3]], [period, [lean, 0, -3]]]}]}

    jump = {"length": 0.4, "tracks": [{"path": "Figure",
        "scale": [[0, [0.9, 0.75, 0.9]], [0.15, [0.7, 1.05, 0.7]], [0.4, scale]],
        "rotation": [[0, rot]]}]}
    rest = {"tracks": [{"path": "Figure", "position": [[0, pos]], "rotation": [[0, rot]], "scale": [[0, scale]]}]}
    return {"defaultState": "Parado", "states": [
        {"name": "Parado", "loop": True, "clip": rest},
        {"name": "Andando", "loop": True, "clip": bob(0.6, 0.06, 4)},
        {"name": "Correndo", "loop": True, "clip": bob(0.4, 0.12, 12)},
        {"name": "Pulo", "clip": jump},
    ], "transitions": [
        {"from": "*", "to": "Pulo", "trigger": "Jump"},
        {"from": "Parado", "to": "Correndo", "bool": "Running"},
        {"from": "Parado", "to": "Andando", "bool": "Walking"},
        {"from": "Andando", "to": "Correndo", "bool": "Running"},
        {"from": "Andando", "to": "Parado", "bool": "Walking", "value": False},
        {"from": "Correndo", "to": "Andando", "bool": "Walking"},
        {"from": "Correndo", "to": "Parado", "bool": "Running", "value": False},
    ]}


def player():
    # Walks on its character controller; the figure is only drawn, so the
    # controller is the one collider the vehicles' enter ranges see.
    start, yaw = player_start()
    return obj("Player", start, [0, yaw, 0], tag="Player", layer=LAYER_PLAYER, components=[
        {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
        {"type": "Animator", "controller": "Player", "boolParameters": ["Walking", "Running", "Grounded"],
         "triggerParameters": ["Jump"], "stateMachine": player_animation()},
        {"type": "PlayerMovement", "cameraTransform": "PlayerCamera", "leftJoystick": "UI/LeftJoystick"},
    ], children=[
        obj("Figure", FIGURE_REST[0], None, FIGURE_REST[2], [mesh("Capsule", "PlayerSuit")]),
    ])


def orbit_pose(target, yaw, pitch=15, distance=5, height=2):
    """Where the orbit camera settles around `target`: position and Euler angles.

    Placing it there keeps it from gliding in from elsewhere on the first frames.
    """
    p, y = math.radians(pitch), math.radians(yaw)
    back = [-math.sin(y) * math.cos(p) * distance, math.sin(p) * distance, -math.cos(y) * math.cos(p) * distance]
    return [target[0] + back[0], target[1] + back[1] + height, target[2] + back[2]], [pitch, yaw, 0]


def cameras():
    cam_pos, cam_rot = orbit_pose(*player_start())
    return [
        # Switched off by possession while the player drives.
        obj("PlayerCamera", cam_pos, cam_rot, tag="MainCamera", components=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 800},
            {"type": "ThirdPersonCamera", "target": "Player", "rightJoystick": "UI/RightJoystick"},
        ]),
        obj("CarCamera", [0, 4, -8], [15, 0, 0], tag="MainCamera", active=False, components=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 800},
            {"type": "CarCameraFollow", "rightJoystick": "UI/RightJoystick"},
        ]),
    ]


def ui():
    def rect(anchor, pos, size, pivot=None):
        r = {"type": "UiRect", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
        if pivot:
            r["pivot"] = pivot
        return r

    def joystick(name, anchor, pos):
        return obj(name, components=[
            rect(anchor, pos, [220, 220]),
            {"type": "UiImage", "color": [1, 1, 1, 0.18]},
            {"type": "MobileJoystick", "background": f"UI/{name}", "handle": f"UI/{name}/Knob", "handleLimit": 80},
        ], children=[obj("Knob", components=[rect([0.5, 0.5], [0, 0], [90, 90]),
                                             {"type": "UiImage", "color": [1, 1, 1, 0.45], "raycastTarget": False}])])

    return obj("UI", components=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               children=[
                   joystick("LeftJoystick", [0, 0], [170, 170]),
                   joystick("RightJoystick", [1, 0], [-170, 170]),
                   obj("EnterButton", components=[
                       rect([1, 0], [-150, 390], [150, 80]),
                       {"type": "UiImage", "color": [0.12, 0.45, 0.85, 0.85]},
                       {"type": "UiButton", "onClick": [
                           {"target": "UI/EnterButton", "component": "EnterCarButton", "method": "PressEnter"}]},
                       {"type": "EnterCarButton"},
                   ], children=[obj("Label", components=[rect([0.5, 0.5], [0, 0], [150, 80]),
                                                         {"type": "UiText", "text": "ENTRAR", "fontSize": 28,
                                                          "alignment": "MiddleCenter"}])]),
               ])


def vehicle_instance(name, pos, yaw, material):
    return {"instance": "@Buggy", "name": name, "position": pos, "rotation": [0, yaw, 0], "override": {
        "": {"EnterVehicle": {"player": "Player", "playerCamera": "PlayerCamera", "carCamera": "CarCamera"},
             "SimpleCarController": {"leftJoystick": "UI/LeftJoystick"}},
        "Body": {"MeshRenderer": {"material": material}},
    }}


def enemies():
    """The enemy column, holding the approach to the base's gate: every one of
    them more than its 100 m detection range from Buggy01's parking place, so
    a player who gets in is not under fire before moving, and meets the column
    after two or three seconds up the road. They guard a post rather than roam:
    their explore points lie within 6 m of where they stand, so even a player
    who dawdles on foot finds them near the gate."""
    spots = [("Enemy01", [-22, 0, 110], 180), ("Enemy02", [22, 0, 111], 190), ("Enemy03", [-9, 0, 111], 170),
             ("Enemy04", [10, 0, 111], 185), ("Enemy05", [34, 0, 108], 200)]
    guard = {"": {"EnemyAI_NewVehicles": {"exploreRadius": 6, "reachPointDistance": 2}}}
    return obj("Enemies", children=[{"instance": "@EnemyVehicle", "name": n, "position": p, "rotation": [0, yaw, 0],
                                     "override": guard}
                                    for n, p, yaw in spots])


def pickups():
    spots = [[-25, 0, 30], [35, 0, 55], [-60, 0, 110], [60, 0, -40]]
    return obj("Pickups", children=[{"instance": "@HealthPickup", "name": f"HealthPickup{i + 1:02d}", "position": p}
                                    for i, p in enumerate(spots)])


def ui_rect(anchor_min, anchor_max, pos, size, pivot=None):
    r = {"type": "UiRect", "anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def ui_image(color):
    # Decoration only: presses pass through to whatever lies below.
    return {"type": "UiImage", "color": color, "raycastTarget": False}


def ui_text(text, size, alignment, color=None):
    t = {"type": "UiText", "text": text, "fontSize": size, "alignment": alignment}
    if color:
        t["color"] = color
    return t


STRETCH = ([0, 0], [1, 1])


def with_hud(canvas):
    """The driving HUD in the top-left corner of `canvas` (the "UI" canvas), clear
    of the joysticks in the bottom corners and of the buttons on the right: the
    current vehicle's health panel, and the speedometer of Buggy01 under it.

    VehicleHUD sits on the "HUD" object above the panel it switches, so that
    switching the panel off does not switch the component off with it.
    """
    top_left = [0, 1]
    panel = obj("HealthPanel", components=[
        ui_rect(top_left, top_left, [20, -20], [380, 96], pivot=top_left),
        ui_image([0.05, 0.07, 0.1, 0.6]),
    ], children=[
        obj("VehicleName", components=[ui_rect([0, 1], [1, 1], [0, -6], [-28, 30], pivot=[0.5, 1]),
                                       ui_text("", 22, "UpperLeft", [0.85, 0.9, 1, 1])]),
        obj("HealthBar", components=[
            ui_rect([0, 0], [1, 0], [0, 36], [-28, 22], pivot=[0.5, 0]),
            ui_image([0.3, 0.05, 0.05, 0.85]),
            {"type": "UiSlider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100,
             "fillRect": "UI/HUD/HealthPanel/HealthBar/Fill"},
        ], children=[obj("Fill", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                             ui_image([0.25, 0.82, 0.3, 0.95])])]),
        obj("HealthText", components=[ui_rect([0, 0], [1, 0], [0, 6], [-28, 28], pivot=[0.5, 0]),
                                      ui_text("VIDA", 22, "LowerLeft")]),
    ])
    hud = obj("HUD", components=[{"type": "VehicleHUD",
                                  "healthPanel": "UI/HUD/HealthPanel",
                                  "healthSlider": "UI/HUD/HealthPanel/HealthBar",
                                  "healthText": "UI/HUD/HealthPanel/HealthText",
                                  "vehicleNameText": "UI/HUD/HealthPanel/VehicleName"}],
              children=[panel])

    # A dial: ticks every 60 km/h at the needle's angles (130 degrees at 0,
    # -130 at 240), the needle pivoting at the dial's centre, the number below.
    ticks = []
    for i in range(5):
        angle = 130 - 65 * i
        ticks.append(obj(f"Tick{i}", [0, 0, 0], [0, 0, angle], components=[
            ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4, 150], pivot=[0.5, 0.5]),
        ], children=[obj("Mark", components=[ui_rect([0.5, 1], [0.5, 1], [0, 0], [4, 14], pivot=[0.5, 1]),
                                               ui_image([1, 1, 1, 0.75])])]))
    speedometer = obj("Speedometer", components=[
        ui_rect(top_left, top_left, [20, -128], [170, 170], pivot=top_left),
        ui_image([0.05, 0.07, 0.1, 0.6]),
        {"type": "SpeedometerUI", "carRoot": "Vehicles/Buggy01", "needle": "UI/Speedometer/Needle",
         "speedText": "UI/Speedometer/SpeedText"},
    ], children=[
        *ticks,
        obj("Needle", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [5, 66], pivot=[0.5, 0]),
                                  ui_image([1, 0.35, 0.15, 1])]),
        obj("Hub", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [14, 14]), ui_image([0.9, 0.9, 0.9, 1])]),
        obj("SpeedText", components=[ui_rect([0.5, 0], [0.5, 0], [0, 30], [120, 34], pivot=[0.5, 0]),
                                     ui_text("0", 30, "MiddleCenter")]),
        obj("Unit", components=[ui_rect([0.5, 0], [0.5, 0], [0, 10], [120, 20], pivot=[0.5, 0]),
                                ui_text("km/h", 16, "MiddleCenter", [0.8, 0.8, 0.8, 1])]),
    ])
    canvas.setdefault("children", []).extend([hud, speedometer])
    return canvas


def with_health_bars(templates):
    """`templates` with a bar over the enemy: a small world-space panel 2.6 m
    above the origin of the "EnemyVehicle" template, inside the enemy so that
    it goes when the enemy is destroyed, turned to face the camera. The column's
    instances and the assault's K-Raptor and K-02 (copies of that template)
    all carry it."""
    templates = json.loads(json.dumps(templates))
    enemy = next(t for t in templates if t["name"] == "EnemyVehicle")
    path = "@EnemyVehicle/HealthBar"
    enemy.setdefault("children", []).append(obj("HealthBar", [0, 2.6, 0], None, [0.01, 0.01, 0.01], components=[
        {"type": "Canvas", "renderMode": "WorldSpace"},
        ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [200, 26]),
        {"type": "EnemyHealthBar"},
        {"type": "EnemyHealthBillboard"},
    ], children=[
        obj("Background", components=[ui_rect(*STRETCH, [0, 0], [0, 0]), ui_image([0.05, 0.05, 0.05, 0.75])]),
        obj("Slider", components=[
            ui_rect(*STRETCH, [0, 0], [-6, -6]),
            {"type": "UiSlider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100,
             "fillRect": f"{path}/Slider/Fill"},
        ], children=[obj("Fill", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                             ui_image([0.9, 0.16, 0.12, 1])])]),
    ]))
    return templates


def with_base_assault(scene):
    """The assault on Base 01, added to the whole `scene`: a trigger volume over
    the inside of the compound that starts the wave manager when the player
    drives in; the K-Raptor template for the waves and the boss K-02; spawn
    points in the north half of the compound, clear of the buildings, facing
    the gate."""
    enemy = next(t for t in scene["templates"] if t["name"] == "EnemyVehicle")

    def renamed(template, name):
        # A deep copy whose references into itself follow the new name.
        text = json.dumps(template).replace('"@EnemyVehicle', '"@' + name)
        copy = json.loads(text)
        copy["name"] = name
        return copy

    raptor = renamed(enemy, "K-Raptor")

    # The boss: the same parts half as big again, four times the health,
    # slower, firing faster, and in its own colours.
    grow = 1.5
    boss = renamed(enemy, "K-02")
    comps = {c["type"]: c for c in boss["components"]}
    comps["BoxCollider"]["center"] = [v * grow for v in comps["BoxCollider"]["center"]]
    comps["BoxCollider"]["size"] = [v * grow for v in comps["BoxCollider"]["size"]]
    comps["RigidBody"]["mass"] = 3000
    comps["TargetHealth"]["health"] = 400
    comps["EnemyAI_NewVehicles"].update({"moveSpeed": 4.5, "turnSpeed": 2.2, "fireRate": 0.3,
                                         "detectionRange": 120, "attackDistance": 90, "stopDistance": 30})

    def grow_tree(o):
        if "position" in o:
            o["position"] = [v * grow for v in o["position"]]
        if "scale" in o:
            o["scale"] = [v * grow for v in o["scale"]]
        for child in o.get("children", []):
            grow_tree(child)

    for child in boss["children"]:
        grow_tree(child)
    parts = {c["name"]: c for c in boss["children"]}
    parts["Model"]["components"][0]["material"] = "BossViolet"
    parts["Turret"]["components"][0]["material"] = "BossDark"
    boss["children"].append(obj("Crest", [0, 2.7, -0.45], None, [0.5, 0.5, 2.2],
                                [mesh("Box", "BossGlow", False)]))

    inside = {"z0": 115.75, "z1": 184.25, "x": 34.25}  # inner faces of the walls
    centre_z = (inside["z0"] + inside["z1"]) / 2
    spawns = [("RaptorSpawn01", [-12, 0, 150]), ("RaptorSpawn02", [12, 0, 150]),
              ("RaptorSpawn03", [0, 0, 162]), ("RaptorSpawn04", [0, 0, 178])]
    assault = obj("Base01Assault", children=[
        obj("Base01Trigger", [0, 3, centre_z], components=[
            {"type": "BoxCollider", "isTrigger": True,
             "size": [2 * inside["x"], 6, inside["z1"] - inside["z0"]]},
            {"type": "Base01Trigger", "waveManager": "Base01Assault/WaveManager"},
        ]),
        obj("WaveManager", components=[{
            "type": "Base01WaveManager",
            "kRaptorPrefab": "@K-Raptor",
            "k02BossPrefab": "@K-02",
            "raptorSpawnPoints": [f"Base01Assault/Spawns/{n}" for n, _ in spawns],
            "bossSpawnPoint": "Base01Assault/Spawns/BossSpawn",
        }]),
        obj("Spawns", children=[*[obj(n, p, [0, 180, 0]) for n, p in spawns],
                                obj("BossSpawn", [0, 0, 172], [0, 180, 0])]),
    ])

    scene["render"]["materials"] = {**scene["render"]["materials"],
                                    "BossViolet": {"color": [0.36, 0.14, 0.52]},
                                    "BossDark": {"color": [0.12, 0.06, 0.18]},
                                    "BossGlow": {"color": [0.8, 0.3, 1], "colors": {"_EmissionColor": [1.4, 0.4, 2]}}}
    scene["templates"] += [raptor, boss]
    scene["objects"].append(assault)
    return scene


def with_fall_recovery(scene):
    """The fall recovery added to the whole `scene`: one manager watching the
    walking player and the "Vehicle"-tagged buggies, with its respawn point
    near the start, clear of Buggy01's enter range, heading up the road."""
    scene["objects"].append(obj("FallRecovery", components=[
        {"type": "GameOverManager", "player": "Player", "respawnPoint": "FallRecovery/RespawnPoint"},
    ], children=[obj("RespawnPoint", [-6, 0, -6], [0, 0, 0])]))
    return scene


def with_twin_gun_buggy02(scene):
    """Buggy02 swaps the single gun for the twin gun: a "TwinBuggy" template,
    the buggy with two barrels resting on its bonnet, each with its fire point 0.6 m
    past the body's front face (z = 1.9) and its aim point straight ahead of
    it, so the barrels fire where they point and a fresh shot never hits its
    own vehicle."""
    buggy = next(t for t in scene["templates"] if t["name"] == "Buggy")
    twin = json.loads(json.dumps(buggy).replace('"@Buggy/', '"@TwinBuggy/').replace('"@Buggy"', '"@TwinBuggy"'))
    twin["name"] = "TwinBuggy"
    flash = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.05,
             "emissionRate": 0, "burstCount": 6, "startLifetime": 0.06, "startSpeed": 4, "startSize": 0.25,
             "shape": "Cone", "coneAngle": 15, "radius": 0.05, "maxParticles": 12, "material": "Tracer"}
    for side, x in (("L", -0.55), ("R", 0.55)):
        twin["children"] += [
            obj(f"Barrel{side}", [x, 0.31, 1.5], None, [0.12, 0.12, 1.4], [mesh("Box", "Cabin")]),
            obj(f"FirePoint{side}", [x, 0.31, 2.5], components=[dict(flash)]),
            obj(f"AimPoint{side}", [x, 0.31, 12.5]),
        ]
    gun = next(i for i, c in enumerate(twin["components"]) if c["type"] == "CarWeapon")
    twin["components"][gun] = {
        "type": "DualCarWeapon", "bulletPrefab": "@Projectile",
        "firePointLeft": "@TwinBuggy/FirePointL", "aimPointLeft": "@TwinBuggy/AimPointL",
        "firePointRight": "@TwinBuggy/FirePointR", "aimPointRight": "@TwinBuggy/AimPointR",
        "audioSource": "@TwinBuggy", "shootSound": "gunshot",
        "muzzleFlashLeft": "@TwinBuggy/FirePointL", "muzzleFlashRight": "@TwinBuggy/FirePointR"}
    scene["templates"].append(twin)
    vehicles = next(o for o in scene["objects"] if o["name"] == "Vehicles")
    next(v for v in vehicles["children"] if v["name"] == "Buggy02")["instance"] = "@TwinBuggy"
    return scene


def with_moving_sky(scene):
    """The sun and the sky move during play, on scaled time (still in menus and
    pause): the sun turns about its own X axis slowly enough that from its
    50 degree start it stays high for a long match (0.05 deg/s: 90 degrees in
    half an hour), and the sky's clouds drift round at 0.3 degrees a second.
    A spare follow camera, switched off and untagged so it never becomes the
    main camera, stands ready to be aimed at Buggy02."""
    sun = next(o for o in scene["objects"] if o["name"] == "Sun")
    sun["components"].append({"type": "SunMover", "speed": 0.05})
    scene["objects"] += [
        obj("SkyTurner", components=[{"type": "SkyboxRotator", "rotationSpeed": 0.3}]),
        obj("FollowCamera", [-18, 4.6, 5], [15, 30, 0], active=False, components=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 800},
            {"type": "CameraFollow", "target": "Vehicles/Buggy02"},
        ]),
    ]
    return scene


def with_kvolt(scene):
    """The electric vehicle "KVolt01": a renamed copy of the buggy with the KVolt
    charge, beam and EMP pulse and its lights, parked south-west of the start,
    well clear of Buggy01's and Buggy02's enter ranges. Its sockets, trim and
    lenses carry the names its components look for: "SOCKET_DISPARO" ahead of
    the bonnet, "SOCKET_EMP" over the body, "SOCKET_FAROL_*" and
    "SOCKET_LANTERNA_*" front and back, "FAIXA_*" and "DETALHES_VIOLETA_*" trim,
    "FAROL_*" lenses. The beam and ring lines draw in the blue-white "KVoltArc".

    Enemy01 and Enemy02 of the column carry an EMP receiver: a hit switches
    their AI off for the receiver's time, lights them blue and plays a chime;
    the engine hums when they recover. The beam, pulse and headlight actions
    have no keys: three buttons at the left middle of the UI canvas, between
    the left joystick and the speedometer, call them."""
    scene["render"]["materials"].update({
        "KVoltBody": {"color": [0.16, 0.18, 0.24]},
        "KVoltNeonCiano": {"color": [0.05, 0.6, 1], "colors": {"_EmissionColor": [0.04, 2.4, 4]}},
        "KVoltNeonVioleta": {"color": [0.4, 0.05, 1], "colors": {"_EmissionColor": [1.4, 0.04, 4]}},
        "KVoltLens": {"color": [0.85, 0.92, 1], "colors": {"_EmissionColor": [4.55, 5.6, 7]}},
        "KVoltArc": {"color": [0.78, 0.9, 1], "colors": {"_EmissionColor": [2.4, 2.8, 3.4]}},
        "EmpStunned": {"color": [0.3, 0.7, 1]},
    })
    buggy = next(t for t in scene["templates"] if t["name"] == "Buggy")
    kv = json.loads(json.dumps(buggy).replace('"@Buggy/', '"@KVolt/').replace('"@Buggy"', '"@KVolt"'))
    kv["name"] = "KVolt"
    # The buggy's plain headlight boxes become the lenses the lighting switches.
    kv["children"] = [c for c in kv["children"] if c["name"] not in ("HeadlightL", "HeadlightR")]
    for side, x in (("L", -0.6), ("R", 0.6)):
        kv["children"] += [
            obj(f"FAROL_{side}", [x, 0.05, 1.91], None, [0.3, 0.15, 0.05], [mesh("Box", "KVoltLens", False)]),
            obj(f"SOCKET_FAROL_{side}", [x, 0.05, 1.96], [8, 0, 0]),
            obj(f"SOCKET_LANTERNA_{side}", [x, 0.05, -1.96], [0, 180, 0]),
            obj(f"FAIXA_{side}", [x * 1.52, 0.05, 0], None, [0.04, 0.08, 3.4], [mesh("Box", "KVoltNeonCiano", False)]),
        ]
    kv["children"] += [
        obj("DETALHES_VIOLETA_Teto", [0, 1.17, -0.3], None, [1.2, 0.04, 1.5], [mesh("Box", "KVoltNeonVioleta", False)]),
        obj("DETALHES_CIANO_Grade", [0, -0.05, 1.92], None, [0.7, 0.1, 0.03], [mesh("Box", "KVoltNeonCiano", False)]),
        # Clear of the front face (z = 1.9); the beam passes the vehicle's own colliders anyway.
        obj("SOCKET_DISPARO", [0, 0.45, 2.3]),
        obj("SOCKET_EMP", [0, 0.6, 0]),
    ]
    kv["components"] += [
        {"type": "KVoltCombat", "effectMaterial": "KVoltArc", "shotRange": 40, "pulseRadius": 12,
         "disableSeconds": 4},
        {"type": "KVoltLighting"},
    ]
    scene["templates"].append(kv)
    vehicles = next(o for o in scene["objects"] if o["name"] == "Vehicles")
    vehicles["children"].append({"instance": "@KVolt", "name": "KVolt01", "position": [-20, 0.63, -15],
                                 "rotation": [0, 20, 0], "override": {
        "": {"EnterVehicle": {"player": "Player", "playerCamera": "PlayerCamera", "carCamera": "CarCamera"},
             "SimpleCarController": {"leftJoystick": "UI/LeftJoystick"}},
        "Body": {"MeshRenderer": {"material": "KVoltBody"}},
    }})

    # Enemies that an EMP can stun: the column's enemy with a receiver and its stun.
    enemy = next(t for t in scene["templates"] if t["name"] == "EnemyVehicle")
    emp = json.loads(json.dumps(enemy).replace('"@EnemyVehicle/', '"@EmpEnemyVehicle/')
                     .replace('"@EnemyVehicle"', '"@EmpEnemyVehicle"'))
    emp["name"] = "EmpEnemyVehicle"
    emp["components"] += [
        {"type": "EmpStunSwitch", "switchType": "EnemyAI_NewVehicles", "glowRenderer": "@EmpEnemyVehicle/Model",
         "stunColor": [0.6, 1.4, 4, 1], "audioSource": "@EmpEnemyVehicle", "stunSound": "pickup_chime",
         "recoverSound": "engine_hum"},
        {"type": "KVoltEmpReceiver",
         "onDisabledByEMP": [{"target": "@EmpEnemyVehicle", "component": "EmpStunSwitch", "method": "Stun"}],
         "onRecoveredFromEMP": [{"target": "@EmpEnemyVehicle", "component": "EmpStunSwitch", "method": "Recover"}]},
    ]
    scene["templates"].append(emp)
    column = next(o for o in scene["objects"] if o["name"] == "Enemies")
    for e in column["children"]:
        if e["name"] in ("Enemy01", "Enemy02"):
            e["instance"] = "@EmpEnemyVehicle"

    # Left middle, in a row between the left joystick (up to y = 280) and the
    # speedometer (from y = 422 up, on a 720 high canvas).
    canvas = next(o for o in scene["objects"] if o["name"] == "UI")
    def button(name, x, label, component, method, color):
        return obj(name, components=[
            ui_rect([0, 0.5], [0, 0.5], [x, -10], [110, 56]),
            ui_image(color),
            {"type": "UiButton", "onClick": [{"target": "Vehicles/KVolt01", "component": component, "method": method}]},
        ], children=[obj("Label", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [110, 56]),
                                              ui_text(label, 20, "MiddleCenter")])])
    canvas.setdefault("children", []).append(obj("KVoltButtons", children=[
        button("BeamButton", 80, "RAIO", "KVoltCombat", "Fire", [0.35, 0.1, 0.9, 0.85]),
        button("PulseButton", 200, "PULSO EMP", "KVoltCombat", "PulseEMP", [0.05, 0.45, 0.9, 0.85]),
        button("LightsButton", 320, "FAROIS", "KVoltLighting", "ToggleHeadlights", [0.3, 0.32, 0.36, 0.85]),
    ]))
    return scene


# The scorpion tail's strike paths: the stinger's place in the tail's swinging
# frame ("TailFrame": x right, y up, z forward along the swing) at clip times
# in seconds. The damage window opens 0.35 s after T and closes 0.3 s later;
# in it the stinger lunges from above the Scorpion's cabin down and out to
# about 8 m ahead of the tail, through a vehicle standing 5 to 9 m from it,
# and comes back. The side strikes hook across the aim line from the other
# side, so that they still pass through a target the swing has not quite
# caught up with.
TAIL_BASE = (0, 0.3, 0)
STINGER_REST = (0, 1.15, 0.85)
STRIKE_PATHS = {
    "AtaqueFrente": [(0, STINGER_REST), (0.2, (0, 1.9, 0.2)), (0.35, (0, 1.6, 2.6)), (0.5, (0, 0.1, 6.0)),
                     (0.6, (0, -0.3, 8.0)), (0.8, (0, 0.6, 5.0)), (1.1, STINGER_REST)],
    "AtaqueDireita": [(0, STINGER_REST), (0.2, (-0.9, 1.9, 0.3)), (0.35, (-1.4, 1.5, 2.6)), (0.5, (-0.5, 0.1, 5.8)),
                      (0.6, (0.9, -0.3, 7.6)), (0.8, (0.6, 0.6, 4.8)), (1.1, STINGER_REST)],
}
STRIKE_PATHS["AtaqueEsquerda"] = [(t, (-x, y, z)) for t, (x, y, z) in STRIKE_PATHS["AtaqueDireita"]]
TAIL_SEGMENTS = [("Segment1", 0.34), ("Segment2", 0.3), ("Segment3", 0.26)]


def tail_pose(stinger):
    """The three segments strung along a curve from the tail's base up over
    and out to the stinger: (position, rotation quaternion, scale) each. The
    segments are unit-radius cylinders two units tall along their local y."""
    bx, by, bz = TAIL_BASE
    sx, sy, sz = stinger
    # The control point arches the curve above both ends.
    cx, cy, cz = sx * 0.4, max(sy, 1.0) + 0.6, sz * 0.4 - 0.5

    def at(u):
        a, b, c = (1 - u) ** 2, 2 * u * (1 - u), u ** 2
        return (a * bx + b * cx + c * sx, a * by + b * cy + c * sy, a * bz + b * cz + c * sz)

    poses = []
    n = len(TAIL_SEGMENTS)
    for i, (_, width) in enumerate(TAIL_SEGMENTS):
        p0, p1 = at(i / n), at((i + 1) / n)
        mid = tuple((a + b) / 2 for a, b in zip(p0, p1))
        d = tuple(b - a for a, b in zip(p0, p1))
        length = math.sqrt(sum(v * v for v in d))
        dx, dy, dz = (v / length for v in d)
        # The turn that takes the cylinder's axis (local y) onto the chord.
        qx, qy, qz, qw = dz, 0.0, -dx, 1.0 + dy
        norm = math.sqrt(qx * qx + qy * qy + qz * qz + qw * qw)
        rot = {k: round(v / norm, 5) for k, v in zip("xyzw", (qx, qy, qz, qw))}
        poses.append(([round(v, 3) for v in mid], rot, [width, round(length / 2 * 1.05, 3), width]))
    return poses


def strike_clip(path):
    times = [t for t, _ in path]
    tracks = [{"path": "TailMount/TailYaw/TailFrame/Stinger",
               "position": [[t, [round(v, 3) for v in p]] for t, p in path]}]
    poses = [tail_pose(p) for _, p in path]
    for i, (name, _) in enumerate(TAIL_SEGMENTS):
        tracks.append({"path": "TailMount/TailYaw/TailFrame/" + name,
                       "position": [[t, pose[i][0]] for t, pose in zip(times, poses)],
                       "rotation": [[t, pose[i][1]] for t, pose in zip(times, poses)],
                       "scale": [[t, pose[i][2]] for t, pose in zip(times, poses)]})
    return {"length": times[-1], "tracks": tracks}


def with_scorpion(scene):
    """The "Scorpion": a renamed copy of the buggy with a scorpion tail and a
    sentinel drone, parked as "Scorpion01" south-east of the start, well clear
    of Buggy01's and Buggy02's enter ranges. T strikes with the tail and G
    sends the drone up or calls it home, on this vehicle whoever drives it.

    The tail rises from the back of the cabin: a base, then the yaw bone
    ("TailYaw") under a mount that stands its local Z upright, so that the
    swing written into its local Euler Z turns the tail about the vertical,
    toward a target on either side. "TailFrame" under it turns the
    vehicle's axes back (x right, y up, z forward) and carries the three
    segments, the aim pivot on the swing axis and the "Stinger", whose
    trigger sphere is the damage window's volume. The tail's animation
    controller plays one strike clip per trigger (the stinger's path and the
    segments strung after it) and returns to rest; the swing acts on top.
    The stinger's layer does not meet the possession ranges' layer, so the
    strike hits what it passes through, not the range around a vehicle.
    At rest the stinger hangs high (bottom about 2 m above the ground); during
    a strike it dips to about 0.5 m. Its layer does not meet the walking
    player's either: its reports reach the Scorpion's possession component,
    which would take a stinger brushing the player for the player coming into
    or leaving the enter range.
    The drone docks on the cabin roof and hovers 2 m above it; it carries no
    collider, so it never joins the vehicle's body."""
    scene["render"]["materials"].update({
        "ScorpionAmber": {"color": [0.78, 0.5, 0.1]},
        "ScorpionShell": {"color": [0.3, 0.2, 0.08]},
        "ScorpionSting": {"color": [0.9, 0.15, 0.1], "colors": {"_EmissionColor": [1.2, 0.15, 0.1]}},
        "DroneBody": {"color": [0.25, 0.28, 0.3]},
        "DroneEye": {"color": [0.2, 0.9, 1], "colors": {"_EmissionColor": [0.3, 1.8, 2.2]}},
    })
    buggy = next(t for t in scene["templates"] if t["name"] == "Buggy")
    sc = json.loads(json.dumps(buggy).replace('"@Buggy/', '"@Scorpion/').replace('"@Buggy"', '"@Scorpion"'))
    sc["name"] = "Scorpion"
    # A vehicle's possession range reaches 3 m past its sides; a stinger that
    # counted it would hit before it ever reached the body.
    scene["physics"]["ignoreLayerCollisions"].extend([[LAYER_RANGE, LAYER_STINGER], [LAYER_PLAYER, LAYER_STINGER]])
    rest = tail_pose(STINGER_REST)
    frame_children = [
        dict(obj(name, pos, None, scale, [mesh("Cylinder", "ScorpionShell")]), rotation=rot)
        for (name, _), (pos, rot, scale) in zip(TAIL_SEGMENTS, rest)
    ] + [
        obj("AimPivot", [0, 1.0, 0]),
        obj("Stinger", list(STINGER_REST), layer=LAYER_STINGER, components=[
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.45},
            {"type": "ScorpionTailDamage", "damage": 30},
        ], children=[
            obj("Barb", [0, -0.1, 0.1], [60, 0, 0], [0.2, 0.45, 0.2], [mesh("Capsule", "ScorpionSting")]),
        ]),
    ]
    yaw = "@Scorpion/Tail/TailMount/TailYaw"
    states = [{"name": "Repouso", "loop": True}] + [
        {"name": trigger, "clip": strike_clip(path)} for trigger, path in STRIKE_PATHS.items()]
    sc["children"] += [
        obj("Tail", [0, 0.55, -1.35], components=[
            {"type": "Animator", "controller": "ScorpionTail",
             "triggerParameters": ["AtaqueFrente", "AtaqueDireita", "AtaqueEsquerda"],
             "stateMachine": {"defaultState": "Repouso", "states": states, "transitions": [
                 {"from": "Repouso", "to": trigger, "trigger": trigger} for trigger in STRIKE_PATHS]}},
            {"type": "ScorpionTailAim", "vehicleRoot": "@Scorpion", "tailYaw": yaw,
             "aimPivot": yaw + "/TailFrame/AimPivot", "searchRadius": 20, "rotateSpeed": 8, "maxAngle": 100},
            {"type": "ScorpionTailAttack", "tailAnimator": "@Scorpion/Tail",
             "tailDamage": yaw + "/TailFrame/Stinger", "searchRadius": 15, "hitDelay": 0.35,
             "hitWindow": 0.3, "attackKey": "T"},
        ], children=[
            obj("TailBase", [0, 0, 0], None, [0.5, 0.25, 0.5], [mesh("Sphere", "ScorpionShell")]),
            # Local Z up: the yaw bone's own Euler Z is then a turn about the vertical.
            obj("TailMount", [0, 0.1, 0], [-90, 0, 0], children=[
                obj("TailYaw", children=[
                    obj("TailFrame", None, [90, 0, 0], children=frame_children),
                ]),
            ]),
        ]),
        obj("DroneDock", [0, 1.25, -0.3]),
        obj("DroneLaunch", [0, 3.2, -0.5]),
        obj("SentinelDrone", [0, 1.25, -0.3], children=[
            obj("Hull", [0, 0, 0], None, [0.5, 0.18, 0.5], [mesh("Sphere", "DroneBody")]),
            obj("Eye", [0, -0.02, 0.24], None, [0.12, 0.08, 0.06], [mesh("Box", "DroneEye", False)]),
            *[obj(f"Rotor{i}", [x, 0.08, z], None, [0.3, 0.02, 0.3], [mesh("Cylinder", "DroneBody", False)])
              for i, (x, z) in enumerate([(-0.3, 0.3), (0.3, 0.3), (-0.3, -0.3), (0.3, -0.3)])],
        ]),
    ]
    sc["components"].append(
        {"type": "SentinelDroneLauncher", "drone": "@Scorpion/SentinelDrone", "dockPoint": "@Scorpion/DroneDock",
         "launchPoint": "@Scorpion/DroneLaunch", "moveSpeed": 4, "hoverHeight": 0.2, "hoverSpeed": 2,
         "deployed": False, "toggleKey": "G"})
    scene["templates"].append(sc)
    # At the top level, not under "Vehicles": the tail spares every health
    # component under its own vehicle's top-level object, which inside the
    # group would be every buggy.
    scene["objects"].append({"instance": "@Scorpion", "name": "Scorpion01", "position": [20, 0.63, -15],
                                 "rotation": [0, 0, 0], "override": {
        "": {"EnterVehicle": {"player": "Player", "playerCamera": "PlayerCamera", "carCamera": "CarCamera"},
             "SimpleCarController": {"leftJoystick": "UI/LeftJoystick"}},
        "Body": {"MeshRenderer": {"material": "ScorpionAmber"}},
    }})
    return scene


def with_radar_and_minimap(scene):
    """The top-right corner of the "UI" canvas, clear of the health panel and
    speedometer (top left), the enter button (right middle), the joysticks and
    the fire button (bottom): the radar, the minimap to its left, and under
    them the radar's show-and-hide button and the mission button.

    The radar root carries VehicleRadar, so hiding it with its button also
    stops the markers. Markers are "@RadarMarker" clones centred in the radar
    area; a radius of 92 keeps them inside the 200-unit square. The sweep is a
    line from the centre. The minimap camera looks down from 30 m above the
    player or the current vehicle into the render image "MiniMap", shown by a
    UiImage of the screen's proportions so the picture is not squashed.

    The mission panel starts shown, in the strip of sky at the top centre;
    the mission button and the panel's close button both call the same toggle.
    """
    canvas = next(o for o in scene["objects"] if o["name"] == "UI")
    top_right = [1, 1]
    centre = [0.5, 0.5]
    scene["templates"].append(obj("RadarMarker", components=[
        ui_rect(centre, centre, [0, 0], [10, 10]), ui_image([1, 0.2, 0.15, 1])]))

    def button(name, pos, size, label, target, component, method):
        return obj(name, components=[
            ui_rect(top_right, top_right, pos, size, pivot=top_right),
            {"type": "UiImage", "color": [0.12, 0.3, 0.22, 0.85]},
            {"type": "UiButton", "onClick": [{"target": target, "component": component, "method": method}]},
        ], children=[obj("Label", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                              ui_text(label, 20, "MiddleCenter")])])

    radar = obj("Radar", components=[
        ui_rect(top_right, top_right, [-20, -20], [200, 200], pivot=top_right),
        {"type": "VehicleRadar", "radarArea": "UI/Radar/Area", "playerMarker": "UI/Radar/PlayerMarker",
         "enemyMarkerPrefab": "@RadarMarker", "radarRange": 100, "radarRadius": 92},
    ], children=[
        obj("Background", components=[ui_rect(*STRETCH, [0, 0], [0, 0]), ui_image([0.02, 0.12, 0.06, 0.75])]),
        obj("AxisV", components=[ui_rect(centre, centre, [0, 0], [1, 184]), ui_image([0.3, 0.9, 0.45, 0.25])]),
        obj("AxisH", components=[ui_rect(centre, centre, [0, 0], [184, 1]), ui_image([0.3, 0.9, 0.45, 0.25])]),
        obj("Sweep", components=[ui_rect(centre, centre, [0, 0], [3, 92], pivot=[0.5, 0]),
                                 ui_image([0.35, 1, 0.5, 0.6]), {"type": "RadarSweep", "rotationSpeed": 120}]),
        obj("Area", components=[ui_rect(*STRETCH, [0, 0], [0, 0])]),
        obj("PlayerMarker", components=[ui_rect(centre, centre, [0, 0], [12, 12]), ui_image([0.3, 0.75, 1, 1])]),
    ])
    minimap = obj("MiniMap", components=[
        ui_rect(top_right, top_right, [-232, -20], [248, 143], pivot=top_right),
        ui_image([0.05, 0.07, 0.1, 0.75]),
    ], children=[obj("View", components=[
        ui_rect(*STRETCH, [0, 0], [-8, -8]),
        {"type": "UiImage", "sprite": "MiniMap", "raycastTarget": False},
    ])])
    # The briefing shows at the start; its cross and the MISSAO button flip it.
    # It sits in the strip of sky at the top between the health panel (up to
    # x = 400) and the minimap (from x = 800), above the horizon, so the road,
    # the gate and the enemies stay in view while it is open.
    top = [0.5, 1]
    panel = obj("MissionPanel", components=[
        ui_rect(top, top, [-25, -20], [350, 165], pivot=top),
        ui_image([0.05, 0.07, 0.1, 0.8]),
    ], children=[
        obj("Title", components=[ui_rect([0, 1], [1, 1], [0, -10], [-68, 30], pivot=[0.5, 1]),
                                 ui_text("MISSAO: BASE 01", 22, "UpperLeft", [1, 0.85, 0.4, 1])]),
        obj("Body", components=[ui_rect(*STRETCH, [0, -18], [-28, -60]),
                                ui_text("Destrua a coluna diante do portao, invada a Base 01 e venca as tres "
                                        "ondas e o chefe K-02. Dois batedores velhos vigiam o sudoeste. "
                                        "Inimigos: vermelho no radar.", 16, "UpperLeft")]),
        obj("CloseButton", components=[
            ui_rect(top_right, top_right, [-12, -12], [44, 44], pivot=top_right),
            {"type": "UiImage", "color": [0.7, 0.15, 0.12, 0.9]},
            {"type": "UiButton", "onClick": [{"target": "UI/MissionButton", "component": "MissionPanelToggle",
                                              "method": "ToggleMissionPanel"}]},
        ], children=[obj("Label", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                              ui_text("X", 24, "MiddleCenter")])]),
    ])
    radar_button = button("RadarButton", [-20, -228], [96, 40], "RADAR",
                          "UI/RadarButton", "RadarToggle", "ToggleRadar")
    radar_button["components"].append({"type": "RadarToggle", "radarRoot": "UI/Radar"})
    mission_button = button("MissionButton", [-128, -228], [110, 40], "MISSAO",
                            "UI/MissionButton", "MissionPanelToggle", "ToggleMissionPanel")
    mission_button["components"].append({"type": "MissionPanelToggle", "missionPanel": "UI/MissionPanel"})
    canvas.setdefault("children", []).extend([radar, minimap, radar_button, mission_button, panel])

    scene["objects"].append(obj("MiniMapCamera", [player_start()[0][0], 30, player_start()[0][2]], [90, 0, 0],
                                components=[
        {"type": "Camera", "orthographic": True, "orthographicSize": 40, "nearClip": 1, "farClip": 200,
         "depth": -1, "clearMode": "SolidColor", "clearColor": [0.1, 0.14, 0.1, 1], "targetImage": "MiniMap"},
        {"type": "MiniMapFollow", "player": "Player", "height": 30},
    ]))
    return scene


def with_older_guards(scene):
    """Two older scouts guarding the far south-west, about 240 m from the start
    and well beyond the 150 m reach of the buggies' auto-aim: "OldScout" is a
    long olive truck whose front (cab and bumper) lies along its local +X, as
    its EnemyAI expects, with a tail gun at the rear that fires back while it
    flees. It is built like the "EnemyVehicle" template (kinematic body, box
    collider, health, explosion, sound, health bar) with the legacy VehicleHealth
    adapter over its TargetHealth. The scouts never seek the player out: they
    wander in small steps (10 m points at 4 m/s) and only run when shot, so they
    stay far from the start road; a repair kit of their own sits among them so
    that a damaged scout heads there rather than to the kits near the start.
    Shots are pushed by a force: 1000 N over one 0.02 s step gives the 0.2 kg
    projectile 100 m/s."""
    enemy = next(t for t in scene["templates"] if t["name"] == "EnemyVehicle")
    comps = {c["type"]: json.loads(json.dumps(c)) for c in enemy["components"]}
    bar = json.loads(json.dumps(next(c for c in enemy["children"] if c["name"] == "HealthBar"))
                     .replace('"@EnemyVehicle/', '"@OldScout/'))
    comps["BoxCollider"].update({"center": [0, 0.7, 0], "size": [4.4, 1.4, 2.2]})
    comps["TargetHealth"]["explosionPoint"] = "@OldScout/ExplosionPoint"
    comps["SoundSource"] = {"type": "SoundSource", "spatialBlend": 1}
    flash = {"type": "ParticleSystem", "duration": 0.05, "playOnAwake": False, "startLifetime": 0.08,
             "startSpeed": 4, "startSize": 0.35, "startColor": [1, 0.8, 0.35, 1], "emissionRate": 0,
             "burstCount": 6, "maxParticles": 12, "shape": "Cone", "coneAngle": 15, "radius": 0.05}
    scout = {"name": "OldScout", "components": [
        comps["RigidBody"], comps["BoxCollider"], comps["TargetHealth"],
        {"type": "VehicleHealth"},
        comps["SoundSource"],
        comps["SimpleCarController"],
        {"type": "EnemyAI", "vehicleHealth": "@OldScout", "moveSpeed": 4, "turnSpeed": 2.5,
         "exploreRadius": 10, "reachPointDistance": 3, "changePointTime": 6,
         "evadeDuration": 3, "evadeDistance": 20, "seekHealthThreshold": 0.3, "healthReachDistance": 3,
         "attackDistance": 25, "fireRate": 1, "bulletForce": 1000,
         "firePoint": "@OldScout/TailGun/FirePoint", "projectilePrefab": "@Projectile",
         "audioSource": "@OldScout", "shootSound": "gunshot", "muzzleFlash": "@OldScout/TailGun/FirePoint"},
    ], "children": [
        obj("Model", [0, 0.6, 0], None, [4.4, 1.2, 2.2], [mesh("Box", "OldOlive")]),
        obj("Cab", [1.1, 1.5, 0], None, [1.5, 0.7, 1.9], [mesh("Box", "OldRust")]),
        obj("Bumper", [2.3, 0.45, 0], None, [0.25, 0.4, 2.3], [mesh("Box", "Cabin")]),
        obj("TailGun", [-1.5, 1.45, 0], children=[
            obj("Mount", [0, -0.1, 0], None, [0.6, 0.3, 0.6], [mesh("Cylinder", "Cabin")]),
            obj("Barrel", [-0.7, 0, 0], None, [1.4, 0.15, 0.15], [mesh("Box", "Cabin")]),
            obj("FirePoint", [-1.5, 0, 0], components=[flash]),
        ]),
        obj("ExplosionPoint", [0, 1.0, 0]),
        bar,
    ]}
    scene["render"]["materials"] = {**scene["render"]["materials"],
                                    "OldOlive": {"color": [0.36, 0.38, 0.2]},
                                    "OldRust": {"color": [0.5, 0.27, 0.14]}}
    scene["templates"].append(scout)
    scene["objects"].append(obj("OldGuard", children=[
        {"instance": "@OldScout", "name": "OldScout01", "position": [-190, 0, -150], "rotation": [0, 30, 0]},
        {"instance": "@OldScout", "name": "OldScout02", "position": [-205, 0, -130], "rotation": [0, 200, 0]},
        {"instance": "@HealthPickup", "name": "GuardRepairKit", "position": [-200, 0, -145]},
    ]))
    return scene


def with_side_gun_buggy03(scene):
    """A third player buggy, "Buggy03", from "SideGunBuggy": a renamed copy of
    the buggy with a side gun on each flank and a turret on the cabin roof,
    parked 55 m behind the start on the walking player's line (straight back
    from where the player stands) and facing up the road, more than the
    turret's 40 m from every other player vehicle: its guns and turret rest
    until enemies come near, and do not pick the player's own vehicles.
    Mouse button 1 fires its side guns whoever drives (their
    switch is set here); each flank's gun only fires while it tracks a
    vehicle, so the buggy stays quiet unless that button is held.

    Each gun hangs on a mount pitched -90 degrees, which makes its pivot's
    local Z axis world up and its Euler Z a horizontal sweep; the right mount
    is the left one mirrored in X, so the right pivot turning by the negated
    step swings toward its target. The guns rest pointing straight out and
    sweep 60 degrees forward or back; their fire points ride 1 m out from the
    pivot, so even at the end of a sweep a fresh shot starts 0.6 m clear of
    the body's side (x = 0.9). The turret only aims; no gun fires along it."""
    scene["render"]["materials"]["BuggySand"] = {"color": [0.78, 0.66, 0.42]}
    buggy = next(t for t in scene["templates"] if t["name"] == "Buggy")
    sg = json.loads(json.dumps(buggy).replace('"@Buggy/', '"@SideGunBuggy/').replace('"@Buggy"', '"@SideGunBuggy"'))
    sg["name"] = "SideGunBuggy"
    flash = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.05,
             "emissionRate": 0, "burstCount": 6, "startLifetime": 0.06, "startSpeed": 4, "startSize": 0.25,
             "shape": "Cone", "coneAngle": 15, "radius": 0.05, "maxParticles": 12, "material": "Tracer"}
    for side, x in (("L", -1.0), ("R", 1.0)):
        # In the pivot's space -X points out of the flank (mirrored on the right) and +Z up.
        sg["children"].append(obj(f"SideMount{side}", [x, 0.55, -0.6], [-90, 0, 0],
                                  [-1, 1, 1] if side == "R" else None, children=[
            obj(f"SideGun{side}", children=[
                obj("Barrel", [-0.45, 0, 0], None, [0.9, 0.12, 0.12], [mesh("Box", "Cabin")]),
                obj("FirePoint", [-1.0, 0, 0], components=[dict(flash)]),
                obj("AimPoint", [-10, 0, 0]),
            ])]))
    # The turret: the pivot's local Z is world up and its -Y the barrel's way (ahead at rest).
    sg["children"] += [
        obj("TurretPivot", [0, 1.3, -0.3], [-90, 0, 0], children=[
            obj("TurretBody", [0, 0, 0.15], None, [0.7, 0.7, 0.3], [mesh("Box", "Cabin")]),
            obj("TurretBarrel", [0, -0.75, 0.15], None, [0.1, 0.9, 0.1], [mesh("Box", "Cabin")]),
            obj("FirePoint", [0, -1.3, 0.15]),
            obj("AimPoint", [0, -10, 0.15]),
        ]),
        obj("AimCenter", [0, 0.4, 0]),
    ]
    gun = lambda side, part: f"@SideGunBuggy/SideMount{side}/SideGun{side}" + (f"/{part}" if part else "")
    for side, left in (("L", True), ("R", False)):
        sg["components"].append({
            "type": "SideWeaponTracker", "vehicleRoot": "@SideGunBuggy", "weaponPivot": gun(side, ""),
            "firePoint": gun(side, "FirePoint"), "aimPoint": gun(side, "AimPoint"), "leftSide": left,
            "minLocalZ": -60, "maxLocalZ": 60})
    sg["components"] += [
        {"type": "SideWeaponFire", "canShoot": True, "bulletPrefab": "@Projectile",
         "firePointLeft": gun("L", "FirePoint"), "aimPointLeft": gun("L", "AimPoint"),
         "muzzleFlashLeft": gun("L", "FirePoint"),
         "firePointRight": gun("R", "FirePoint"), "aimPointRight": gun("R", "AimPoint"),
         "muzzleFlashRight": gun("R", "FirePoint"),
         "audioSource": "@SideGunBuggy", "shootSound": "gunshot"},
        {"type": "TurretTracker", "turretPivot": "@SideGunBuggy/TurretPivot",
         "firePoint": "@SideGunBuggy/TurretPivot/FirePoint", "aimPoint": "@SideGunBuggy/TurretPivot/AimPoint"},
        {"type": "VehicleAimTarget", "aimCenter": "@SideGunBuggy/AimCenter"},
    ]
    scene["templates"].append(sg)
    vehicles = next(o for o in scene["objects"] if o["name"] == "Vehicles")
    buggy03 = vehicle_instance("Buggy03", [3.2, 0.63, -55], 0, "BuggySand")
    buggy03["instance"] = "@SideGunBuggy"
    vehicles["children"].append(buggy03)
    return scene


def with_menus(scene):
    """The main menu and the pause menu, in their own canvas drawn over the game
    UI. The game opens on the main menu with time frozen, seen through the menu
    camera; JOGAR starts the match (menus and menu camera off, HUD, speedometer
    and minimap on). Escape pauses from every screen. "Menus" holds both
    switchers and stays active in every screen, so Escape is always read. The
    vehicle-selection panel itself is added by with_vehicle_selection."""
    def button(name, label, pos, target, component, method, anchor=(0.5, 0.5)):
        return obj(name, components=[
            ui_rect(list(anchor), list(anchor), pos, [320, 70]),
            {"type": "UiImage", "color": [0.12, 0.45, 0.85, 0.9]},
            {"type": "UiButton", "onClick": [{"target": target, "component": component, "method": method}]},
        ], children=[obj("Label", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                              {"type": "UiImage", "color": [0, 0, 0, 0], "raycastTarget": False},
                                              ui_text(label, 30, "MiddleCenter")])])

    def panel(name, title, buttons, active=True):
        # The backdrop takes every press, so nothing below a shown panel reacts.
        return obj(name, active=active, components=[
            ui_rect(*STRETCH, [0, 0], [0, 0]),
            {"type": "UiImage", "color": [0.02, 0.03, 0.05, 0.88]},
        ], children=[obj("Title", components=[ui_rect([0.5, 1], [0.5, 1], [0, -110], [900, 110]),
                                              ui_text(title, 64, "MiddleCenter")]), *buttons])

    mm = ("Menus", "MainMenuManager")
    pm = ("Menus", "PauseMenuController")
    canvas = obj("MenuCanvas", components=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 10}],
        children=[
            panel("MainMenu", "VANDEL COMBAT", [
                button("Jogar", "JOGAR", [0, 90], *mm, "Jogar"),
                button("Veiculos", "VEICULOS", [0, 0], *mm, "AbrirVeiculos"),
                button("Opcoes", "OPCOES", [0, -90], *mm, "AbrirOpcoes"),
                button("Sair", "SAIR", [0, -180], *mm, "Sair"),
            ]),
            panel("Options", "OPCOES", [button("Voltar", "VOLTAR", [0, -120], *mm, "VoltarAoMenu")], active=False),
            panel("PausePanel", "PAUSA", [
                button("Continuar", "CONTINUAR", [0, 30], *pm, "Continuar"),
                button("Menu", "MENU PRINCIPAL", [0, -60], *pm, "PedirConfirmacao"),
            ], active=False),
            panel("ConfirmPanel", "VOLTAR AO MENU?", [
                button("Sim", "SIM", [0, 30], *pm, "ConfirmarVoltaAoMenu"),
                button("Nao", "NAO", [0, -60], *pm, "CancelarVolta"),
            ], active=False),
        ])
    # Looks at the base's gate from above the start road. The player's camera
    # stays active behind it; this one is found first as the main camera and
    # draws last.
    menu_camera = obj("MenuCamera", [0, 18, 60], [12, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 55, "farClip": 800, "depth": 5},
    ])
    menus = obj("Menus", components=[
        {"type": "MainMenuManager", "mainMenu": "MenuCanvas/MainMenu",
         "vehicleSelection": "MenuCanvas/VehicleSelection", "optionsPanel": "MenuCanvas/Options",
         "menuCamera": "MenuCamera", "hud": "UI/HUD", "speedometer": "UI/Speedometer", "miniMap": "UI/MiniMap"},
        {"type": "PauseMenuController", "pausePanel": "MenuCanvas/PausePanel",
         "confirmPanel": "MenuCanvas/ConfirmPanel", "gameplayHUD": "UI/HUD", "mainMenuManager": "Menus"},
    ])
    # The menu camera goes first so the main-camera lookup finds it while the
    # menu is up; the switchers go last so every other first frame runs before
    # the opening screen hides the in-game display.
    scene["objects"].insert(0, menu_camera)
    scene["objects"].extend([canvas, menus])
    return scene


# Shared by every player vehicle: the driving model's 20 m/s (72 km/h) and 55
# degrees per second, 100 health, 10 per bullet, a shot per 0.25 s at most.
COMMON_VALUES = {"maxSpeedKmh": 72, "turnSpeed": 55, "maxHealth": 100, "primaryDamage": 10, "fireRate": 0.25}

# One description per vehicle the player finds in Base 01, in the order the
# selection screen pages them. The screen shows the name, the description, the
# picture and whether the vehicle is available; the ratings and values describe
# the vehicle and change nothing in play (each vehicle keeps its template's
# values whatever is chosen). Pictures come from tools/vehicle_pictures.py.
VEHICLE_RECORDS = [
    ("Buggy01", "@Buggy", {
        "vehicleName": "BUGGY 01", "unlocked": True,
        "description": "Buggy leve e equilibrado.\nUma metralhadora com mira automatica: escolhe o inimigo mais "
                       "alinhado e atira onde ele vai estar.",
        "attack": 45, "armor": 40, "speed": 70, "handling": 75, "secondaryDamage": 0}),
    ("Buggy02", "@TwinBuggy", {
        "vehicleName": "BUGGY 02", "unlocked": True,
        "description": "Buggy de assalto com metralhadora dupla.\nDois canos alternados, sem mira automatica: "
                       "mais fogo para quem mira bem.",
        "attack": 65, "armor": 40, "speed": 65, "handling": 70, "secondaryDamage": 0}),
    ("Buggy03", "@SideGunBuggy", {
        "vehicleName": "BUGGY 03", "unlocked": True,
        "description": "Buggy artilheiro.\nMetralhadora principal e armas laterais em torre que seguem o "
                       "veiculo mais proximo (botao direito do mouse).",
        "attack": 75, "armor": 50, "speed": 55, "handling": 60, "secondaryDamage": 10}),
    ("KVolt01", "@KVolt", {
        "vehicleName": "K-VOLT 01", "unlocked": True,
        "description": "Veiculo eletrico.\nMetralhadora, raio eletrico e pulso EMP que desligam inimigos por "
                       "alguns segundos; farois e brilho de carga.",
        "attack": 60, "armor": 45, "speed": 80, "handling": 65, "secondaryDamage": 0}),
    ("Scorpion01", "@Scorpion", {
        "vehicleName": "SCORPION 01", "unlocked": False,
        "description": "Blindado escorpiao.\nMetralhadora, golpe de cauda contra o alvo mais proximo (T) e "
                       "drone sentinela (G).",
        "attack": 85, "armor": 75, "speed": 45, "handling": 45, "secondaryDamage": 30}),
]


def menu_button(name, label, pos, size, target, component, method, color=(0.12, 0.45, 0.85, 0.9)):
    return obj(name, components=[
        ui_rect([0.5, 0.5], [0.5, 0.5], pos, size),
        {"type": "UiImage", "color": list(color)},
        {"type": "UiButton", "onClick": [{"target": target, "component": component, "method": method}]},
    ], children=[obj("Label", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                          {"type": "UiImage", "color": [0, 0, 0, 0], "raycastTarget": False},
                                          ui_text(label, 30, "MiddleCenter")])])


def with_vehicle_selection(scene):
    """The vehicle-selection screen (VEICULOS on the main menu): a panel of the
    menu canvas, hidden at start, that pages through the vehicle records with
    < and >, shows each one's picture, name, availability and description, and
    starts the match with SELECIONAR for an available vehicle (saving its
    index). VOLTAR goes back to the main menu. The screen's component sits on
    the panel, so every opening starts on the first record."""
    records = [
        {"type": "VehicleData", "name": name, **fields, **COMMON_VALUES,
         "vehicleImage": f"images/vehicles/{name.lower()}.png",
         "engineSound": "sounds/engine_hum.wav", "primaryWeaponSound": "sounds/gunshot.wav",
         "vehiclePrefab": template}
        for name, template, fields in VEHICLE_RECORDS]

    base = "MenuCanvas/VehicleSelection"
    vs = (base, "VehicleSelectionManager")
    mm = ("Menus", "MainMenuManager")
    panel = obj("VehicleSelection", active=False, components=[
        ui_rect(*STRETCH, [0, 0], [0, 0]),
        # The backdrop takes every press, so nothing below the shown panel reacts.
        {"type": "UiImage", "color": [0.02, 0.03, 0.05, 0.92]},
        {"type": "VehicleSelectionManager", "vehicles": [name for name, _, _ in VEHICLE_RECORDS],
         "vehicleNameText": f"{base}/Name", "vehicleDescriptionText": f"{base}/Description",
         "vehicleStatusText": f"{base}/Status", "vehicleImage": f"{base}/Picture",
         "selectButton": f"{base}/Selecionar", "vehicleSelection": base, "mainMenuManager": "Menus"},
    ], children=[
        obj("Title", components=[ui_rect([0.5, 1], [0.5, 1], [0, -70], [900, 90]),
                                 ui_text("VEICULOS", 56, "MiddleCenter")]),
        obj("Frame", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [-190, 30], [496, 316]),
                                 ui_image([0.2, 0.24, 0.3, 1])]),
        obj("Picture", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [-190, 30], [480, 300]),
                                   {"type": "UiImage", "preserveAspect": True, "raycastTarget": False}]),
        menu_button("Anterior", "<", [-500, 30], [70, 100], *vs, "PreviousVehicle"),
        menu_button("Proximo", ">", [120, 30], [70, 100], *vs, "NextVehicle"),
        obj("Name", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [390, 150], [400, 60]),
                                ui_text("", 40, "MiddleLeft")]),
        obj("Status", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [390, 100], [400, 40]),
                                  ui_text("", 28, "MiddleLeft", [1, 0.82, 0.3, 1])]),
        obj("Description", components=[ui_rect([0.5, 0.5], [0.5, 0.5], [390, -20], [400, 190]),
                                       ui_text("", 22, "UpperLeft", [0.85, 0.88, 0.92, 1])]),
        menu_button("Selecionar", "SELECIONAR", [180, -230], [320, 70], *vs, "SelectVehicle",
                    (0.15, 0.6, 0.3, 0.95)),
        menu_button("Voltar", "VOLTAR", [-190, -230], [320, 70], *mm, "VoltarAoMenu"),
    ])
    # Before the pause and confirmation panels, which draw over it when Escape
    # is pressed on this screen.
    canvas = next(o for o in scene["objects"] if o["name"] == "MenuCanvas")
    at = next(i for i, c in enumerate(canvas["children"]) if c["name"] == "PausePanel")
    canvas["children"].insert(at, panel)
    # The records go before the templates, where a reader of the file looks
    # for data the objects point at.
    ordered = {}
    for key, value in scene.items():
        if key == "templates":
            ordered["records"] = records
        ordered[key] = value
    return ordered


def with_combat_managers(scene):
    """Every drivable template (one with possession) gets a VehicleCombatManager
    naming the main gun on its own object, the single gun or the twin gun, so
    that entering and leaving hand the guns over through it."""
    for t in scene["templates"]:
        types = [c["type"] for c in t.get("components", [])]
        if "EnterVehicle" not in types:
            continue
        manager = {"type": "VehicleCombatManager"}
        if "CarWeapon" in types:
            manager["primaryWeapon"] = "@" + t["name"]
        if "DualCarWeapon" in types:
            manager["dualPrimaryWeapon"] = "@" + t["name"]
        t["components"].insert(types.index("EnterVehicle") + 1, manager)
    return scene


def with_hud_under_menus(scene):
    """The whole "UI" canvas is the in-game display that the main menu and the
    pause menu switch: the joysticks, the enter, fire, KVolt, radar and
    mission buttons, the health panel, speedometer, radar, minimap and mission
    panel all go with it, so a menu stands over the bare world and no press on
    it can reach a control beneath. The fire button moves into that canvas
    (from the combat part's own canvas, which keeps the victory panel). The
    menus' canvas draws over the victory panel, so a pause or the main menu
    opened from it lies on top."""
    canvas = next(o for o in scene["objects"] if o["name"] == "UI")
    combat_ui = next(o for o in scene["objects"] if o["name"] == "CombatUI")
    fire = next(c for c in combat_ui["children"] if c["name"] == "FireButton")
    combat_ui["children"].remove(fire)
    canvas["children"].append(fire)
    menus = next(o for o in scene["objects"] if o["name"] == "Menus")
    for c in menus["components"]:
        if c["type"] == "MainMenuManager":
            c["hud"] = "UI"
        if c["type"] == "PauseMenuController":
            c["gameplayHUD"] = "UI"
    menu_canvas = next(o for o in scene["objects"] if o["name"] == "MenuCanvas")
    next(c for c in menu_canvas["components"] if c["type"] == "Canvas")["sortOrder"] = 20
    return scene


def menu_label(name, text, size, pos, width, alignment="MiddleLeft", color=None, anchor=(0.5, 1)):
    return obj(name, components=[ui_rect(list(anchor), list(anchor), pos, [width, size + 10], pivot=[0, 1]),
                                 ui_text(text, size, alignment, color)])


def panel_button(name, label, anchor, pos, target, component, method):
    return obj(name, components=[
        ui_rect(list(anchor), list(anchor), pos, [320, 70]),
        {"type": "UiImage", "color": [0.12, 0.45, 0.85, 0.9]},
        {"type": "UiButton", "onClick": [{"target": target, "component": component, "method": method}]},
    ], children=[obj("Label", components=[ui_rect(*STRETCH, [0, 0], [0, 0]),
                                          {"type": "UiImage", "color": [0, 0, 0, 0], "raycastTarget": False},
                                          ui_text(label, 30, "MiddleCenter")])])


# The game's controls, as the options panel lists them: (input, what it does).
CONTROLS_KEYS = [
    ("E / ENTRAR", "entrar no veiculo ou sair dele"),
    ("W A S D / setas", "andar; no veiculo: acelerar e virar"),
    ("Shift esquerdo", "correr (segurado)"),
    ("Espaco", "pular"),
    ("Mouse 0 / FOGO", "armas principais do veiculo"),
    ("Mouse 1", "armas laterais (Buggy03)"),
    ("Mouse", "girar a camera"),
    ("R", "desvirar o veiculo (segurado)"),
    ("T", "ataque da cauda do escorpiao"),
    ("G", "lancar ou recolher o drone"),
    ("Esc", "pausar e continuar"),
]
CONTROLS_TOUCH = [
    ("Joystick esquerdo", "andar e dirigir"),
    ("Joystick direito", "girar a camera"),
    ("RAIO, PULSO EMP", "raio e pulso do KVolt01"),
    ("FAROIS", "farois do KVolt01"),
    ("RADAR, MISSAO", "mostrar ou esconder"),
]


def with_options_controls(scene):
    """The options panel lists the game's controls, keyboard and mouse on the
    left, the touch screen on the right, and keeps VOLTAR, moved to the bottom
    edge to give the list room. No code reads options; this is what the panel
    has to say."""
    menu_canvas = next(o for o in scene["objects"] if o["name"] == "MenuCanvas")
    options = next(c for c in menu_canvas["children"] if c["name"] == "Options")
    back = next(c for c in options["children"] if c["name"] == "Voltar")
    rect = next(c for c in back["components"] if c["type"] == "UiRect")
    rect.update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 60]})
    rows = []
    gold = [1, 0.85, 0.4, 1]

    def column(name, title, entries, x):
        rows.append(menu_label(f"{name}Title", title, 24, [x, -180], 520, color=gold))
        for i, (key, action) in enumerate(entries):
            y = -218 - 32 * i
            rows.append(menu_label(f"{name}Key{i:02d}", key, 20, [x, y], 200, color=[0.75, 0.88, 1, 1]))
            rows.append(menu_label(f"{name}Action{i:02d}", action, 20, [x + 210, y], 330))

    column("Teclado", "TECLADO E MOUSE", CONTROLS_KEYS, -580)
    column("Toque", "TELA DE TOQUE", CONTROLS_TOUCH, 40)
    options["children"] = [options["children"][0], *rows, *options["children"][1:]]
    return scene


def with_victory_way_on(scene):
    """The victory panel's way on: back to the main menu (the won match stays
    as it is, and JOGAR goes on with it) or quit."""
    combat_ui = next(o for o in scene["objects"] if o["name"] == "CombatUI")
    panel = next(c for c in combat_ui["children"] if c["name"] == "VictoryPanel")
    centre = (0.5, 0.5)
    panel["children"] += [
        panel_button("Menu", "MENU PRINCIPAL", centre, [0, -130], "Menus", "MainMenuManager", "VoltarAoMenu"),
        panel_button("Sair", "SAIR", centre, [0, -215], "Menus", "MainMenuManager", "Sair"),
    ]
    return scene


def enemy_count(scene):
    """How many enemies one match can destroy: every enemy placed in the scene
    (an instance of a template, or an object, whose health carries the enemy
    flag), every K-Raptor of the three waves and the boss."""
    templates = {t["name"]: t for t in scene["templates"]}

    def is_enemy(components):
        health = next((c for c in components if c["type"] == "TargetHealth"), None)
        return health is not None and health.get("isEnemy", True)

    def placed(o):
        comps = templates[o["instance"][1:]]["components"] if "instance" in o else o.get("components", [])
        return int(is_enemy(comps)) + sum(placed(c) for c in o.get("children", []))

    total = sum(placed(o) for o in scene["objects"])
    for o in scene["objects"]:
        for child in [o, *o.get("children", [])]:
            for c in child.get("components", []):
                if c["type"] == "Base01WaveManager":
                    total += c.get("wave1Amount", 3) + c.get("wave2Amount", 3) + c.get("wave3Amount", 4)
                    total += 1 if c.get("k02BossPrefab") else 0
    return total


def with_victory_total(scene):
    """Victory needs every enemy of the map destroyed: the column at the gate,
    the two old scouts in the south-west, the three waves and K-02. The
    tracker counts every enemy kill, wherever it happens, so any smaller total
    could be reached before the boss falls."""
    tracker = next(o for o in scene["objects"] if o["name"] == "VictoryManager")
    next(c for c in tracker["components"] if c["type"] == "VictoryManager")["totalEnemies"] = enemy_count(scene)
    return scene


def scene():
    return with_victory_total(with_victory_way_on(with_options_controls(with_hud_under_menus(with_combat_managers(
        with_vehicle_selection(with_menus(with_side_gun_buggy03(with_older_guards(with_radar_and_minimap(with_scorpion(with_kvolt(with_moving_sky(with_twin_gun_buggy02(with_fall_recovery(with_base_assault({
        "settings": {"fixedDeltaTime": 0.02, "maxFrameTime": 0.1},
        "physics": {"gravity": [0, -9.81, 0], **COMBAT["physics"]},
        "render": {"materials": MATERIALS, "skyMaterial": "Sky", "sun": "Sun", "ambientColor": [0.3, 0.32, 0.36]},
        "templates": [*with_health_bars(COMBAT["templates"]), buggy_template()],
        "objects": [
            obj("Sun", [0, 50, 0], [50, -30, 0],
                components=[{"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": [1, 0.96, 0.88],
                             "shadows": "Soft"}]),
            ground(),
            slopes_and_obstacles(),
            base01(),
            player(),
            obj("Vehicles", children=[
                vehicle_instance("Buggy01", [0, 0.63, 0], 0, "BuggyBlue"),
                vehicle_instance("Buggy02", [-18, 0.63, 12], 30, "BuggyGreen"),
            ]),
            enemies(),
            pickups(),
            *cameras(),
            with_hud(ui()),
            *COMBAT["objects"],
        ],
    }))))))))))))))))


if __name__ == "__main__":
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))
