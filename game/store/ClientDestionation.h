#pragma once

// What a customer's current or last move was for; arrivals and the timed next step dispatch on it.
enum class ClientDestionation { Shelf = 0, Queue = 1, Checkout = 2, Exit = 3, GymMachine = 4, GymBandTable = 5, StoreDoor = 6 };
