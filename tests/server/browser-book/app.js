// An ES module: top-level await, fetch() of an entry of the book, and the page's computed style
// written into the page, so that the DOM shows that each of them worked.
const answer = await fetch("data/greeting.json");
const greeting = await answer.json();
document.getElementById("greeting").textContent = greeting.text;
const cards = getComputedStyle(document.querySelector(".cards"));
document.getElementById("styled").textContent = `${cards.display} ${cards.getPropertyValue("--accent").trim()}`;
